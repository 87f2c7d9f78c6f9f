// The updater's heavy steps: the scan of a large data folder, the comparison
// against a large local database (reading included), a 50 MB download on
// loopback with progress and checksum, and unpacking a 50 MB archive of
// 2,000 entries. The download's peak memory over idle is reported as the
// counter PeakOverIdleMB (VmHWM after the transfer minus VmRSS before it,
// with the peak reset first), the way bench/net reports its transfers. The
// comparison of 10,000 items reports the same counter from the bytes it
// allocates (see allocationcount.h), and DatabaseMB, the size of the
// database it reads.
// Installing a 50 MB file over a 50 MB one and comparing 50,000 items run
// from the event loop as the window runs them; the longest wait of the
// event loop meanwhile is the counter MaxGapMs. So is it for a version check
// against a signed site offering 50,000 items (a 40 MB files database), from
// the start of the check until the database is handed to the window. On a
// busy machine other processes lengthen those waits; MaxGapCpuMs counts only
// the event loop's own thread's processor time between two of its turns.
#include "allocationcount.h"
#include "core/xmlpreferences.h"
#include "platform/apppaths.h"
#include "storage/datafolders.h"
#include "updates/tools/updatesiteserver.h"
#include "updates/updatewindowhooks.h"
#include "updates/filescomparison.h"
#include "updates/filesdatabaseread.h"
#include "updates/installitems.h"
#include "updates/slicedwork.h"
#include "updates/updatehttpsocket.h"
#include "updates/updatescan.h"
#include "updates/updatesmodule.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"
#include "updates/ziparchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <sched.h>
#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

#include <benchmark/benchmark.h>

namespace {

QString dataFolder()
{
    return QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("VellomarData"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// A 4 KB data file: a header with its version, then rows of padding.
QByteArray xmlFile(int version)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n     <Info Type=\"GeneralInfo\">\n"
                      "          <Version Type=\"Integer\">"
        + QByteArray::number(version) + "</Version>\n     </Info>\n";
    while (text.size() < 4000)
        text += "     <Row Type=\"String\">Some text of a row of the table.</Row>\n";
    return text + "</Root>\n";
}

void prepareData()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    QDir().mkpath(dataFolder() + QStringLiteral("/User_Data"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    Updates::RegisterClassTags();
}

qint64 statusKB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The peak of resident memory over its idle level since start().
class PeakOverIdle
{
public:
    void start()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // resets the peak
        clear.close();
        mIdleKB = statusKB("VmRSS:");
    }
    // Since start(), in megabytes.
    double megabytes() const { return (statusKB("VmHWM:") - mIdleKB) / 1024.0; }

private:
    qint64 mIdleKB = 0;
};

// The heap memory work takes at its highest over what was allocated before
// it, in megabytes: counted where the build can count allocations, else the
// resident peak over idle (which misses what the allocator kept from frees
// before and hands out again).
double heapPeakMB(const std::function<void()> &work)
{
    if (!AllocationCount::Available()) {
        PeakOverIdle peak;
        peak.start();
        work();
        return peak.megabytes();
    }
    AllocationCount::Start();
    work();
    AllocationCount::Stop();
    return AllocationCount::PeakBytes() / 1048576.0;
}

void BM_UpdatesScan10000Files(benchmark::State &state)
{
    prepareData();
    const QString main = dataFolder() + QStringLiteral("/Main_Data/TableData");
    if (!QFileInfo::exists(main)) {
        for (int i = 0; i < 10000; ++i) {
            const QString folder = main + QStringLiteral("/Set%1").arg(i / 100);
            if (i % 10 == 0)
                writeFile(folder + QStringLiteral("/picture%1.png").arg(i), QByteArray(4000, 'p'));
            else
                writeFile(folder + QStringLiteral("/table%1.xml").arg(i), xmlFile(i % 7));
        }
    }
    for (auto _ : state) {
        const FilesVersionDataPtr record = Updates::ScanDataFolder();
        benchmark::DoNotOptimize(record);
        if (record->myFilesList->Count() != 10000)
            state.SkipWithError("the scan missed files");
    }
}
BENCHMARK(BM_UpdatesScan10000Files)->Unit(benchmark::kMillisecond)->Iterations(1);
// Registered here, before any benchmark writes a local database.
void BM_UpdatesCompareByScan(benchmark::State &state);
BENCHMARK(BM_UpdatesCompareByScan)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// count items below Main_Data/folder, perFolder to a subfolder, every tenth
// on disk: the local database is written, the offered record returned, with
// every other item a version newer.
FilesVersionDataPtr compareRecords(int count, const QString &folder, int perFolder)
{
    auto local = std::make_shared<FilesVersionDataClass>();
    auto offered = std::make_shared<FilesVersionDataClass>();
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("VellomarData:Main_Data:%1:F%2:item%3.xml").arg(folder).arg(i / perFolder).arg(i);
        for (const auto &record : {local, offered}) {
            auto item = std::make_shared<UpdateItemClass>();
            item->FileName = QStringLiteral("item%1.xml").arg(i);
            item->setPath_From(path);
            item->setPath_Target(path);
            item->FileVersion = record == local ? 1 : 1 + i % 2;
            item->SHA256 = QString(64, QLatin1Char('a'));
            record->myFilesList->Append(Variant(item));
        }
        if (i % 10 == 0)
            writeFile(dataFolder() + QStringLiteral("/Main_Data/%1/F%2/item%3.xml").arg(folder).arg(i / perFolder).arg(i), "x");
    }
    Updates::WriteFilesVersionDataXML(local, false);
    return offered;
}

// The comparison's peak memory over idle is counted in a second run,
// untimed: counting slows every allocation.
void BM_UpdatesCompare10000Items(benchmark::State &state)
{
    prepareData();
    const FilesVersionDataPtr offered = compareRecords(10000, QStringLiteral("Compare"), 100);
    double peakOverIdle = 0;
    for (auto _ : state) {
        Updates::Version_DoFilesComparison(offered);
        benchmark::ClobberMemory();
        state.PauseTiming();
        peakOverIdle = std::max(peakOverIdle, heapPeakMB([&offered] { Updates::Version_DoFilesComparison(offered); }));
        state.ResumeTiming();
    }
    state.counters["PeakOverIdleMB"] = peakOverIdle;
    state.counters["DatabaseMB"] =
        QFileInfo(dataFolder() + QStringLiteral("/Main_Data/FilesLibrary/FilesVersionDatabase.xml")).size() / 1048576.0;
}
BENCHMARK(BM_UpdatesCompare10000Items)->Unit(benchmark::kMillisecond)->Iterations(1);

// The longest time between two turns of the event loop, in milliseconds:
// as the clock on the wall goes, and as the loop's thread used the processor.
struct Gaps {
    double wallMs = 0;
    double cpuMs = 0;
    void take(const Gaps &other)
    {
        wallMs = std::max(wallMs, other.wallMs);
        cpuMs = std::max(cpuMs, other.cpuMs);
    }
    void report(benchmark::State &state) const
    {
        state.counters["MaxGapMs"] = wallMs;
        state.counters["MaxGapCpuMs"] = cpuMs;
    }
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs a sliced job to its end from the event loop; the longest gaps
// between two turns of the loop.
Gaps runSliced(const std::function<bool()> &step)
{
    bool done = false;
    Updates::SlicedWork work(step, [&done] { done = true; });
    QElapsedTimer clock;
    qint64 last = 0;
    double lastCpu = 0;
    Gaps longest;
    auto turn = [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = threadCpuMs();
        longest.take({(now - last) / 1e6, cpu - lastCpu});
        last = now;
        lastCpu = cpu;
    };
    QTimer probe; // a turn of the event loop each time it fires
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, turn);
    clock.start();
    lastCpu = threadCpuMs();
    probe.start();
    work.start();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    turn();
    return longest;
}

// With no local database, the comparison scans the data folder (the 10,000
// files above and a 26 MB file whose header comes at its end, read to its
// end) from the event loop as the window runs it.
void BM_UpdatesCompareByScan(benchmark::State &state)
{
    prepareData();
    const QString late = dataFolder() + QStringLiteral("/Main_Data/LateHeader/late.xml");
    writeFile(late, "<Root>" + QByteArray("<Row Type=\"String\">" + QByteArray(80, 'x') + "</Row>").repeated(260000)
                        + "<Info Type=\"GeneralInfo\"><Version Type=\"Integer\">3</Version></Info></Root>");
    QFile::remove(dataFolder() + QStringLiteral("/Main_Data/FilesLibrary/FilesVersionDatabase.xml"));
    auto offered = std::make_shared<FilesVersionDataClass>();
    auto item = std::make_shared<UpdateItemClass>();
    item->setPath_From(QStringLiteral("VellomarData:Main_Data:LateHeader:late.xml"));
    item->setPath_Target(item->Path_From());
    item->FileVersion = 4;
    offered->myFilesList->Append(Variant(item));
    Gaps longest;
    for (auto _ : state) {
        Updates::FilesComparison comparison(offered);
        longest.take(runSliced([&comparison] { return comparison.step(); }));
        if (item->Status != QStringLiteral("File Needs Update"))
            state.SkipWithError("the late header was not read");
    }
    longest.report(state);
    QFile::remove(late);
}

// A 50 MB download installed over a 50 MB file, which goes to the backups first.
void BM_UpdatesInstall50MB(benchmark::State &state)
{
    prepareData();
    const QString target = dataFolder() + QStringLiteral("/Main_Data/Big/big.bin");
    const QString downloaded = UpdateHttpSocket::DownloadFolder() + QStringLiteral("/big.bin.vldownload");
    const QByteArray body(50 * 1024 * 1024, 'n');
    Gaps longest;
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(target, QByteArray(50 * 1024 * 1024, 'o'));
        writeFile(downloaded, body);
        QDir(QDir(dataFolder()).filePath(QStringLiteral("../InstallerBackups"))).removeRecursively();
        auto item = std::make_shared<UpdateItemClass>();
        item->setPath_From(QStringLiteral("VellomarData:Main_Data:Big:big.bin"));
        item->setPath_Target(QStringLiteral("VellomarData:Main_Data:Big:big.bin"));
        item->Action = QStringLiteral("Add - Replace");
        Updates::InstallItemJob job(item, FolderItem::fromPath(downloaded));
        state.ResumeTiming();
        longest.take(runSliced([&job] { return job.step(); }));
        if (!job.ok() || QFileInfo(target).size() != body.size())
            state.SkipWithError("the install failed");
    }
    longest.report(state);
}
BENCHMARK(BM_UpdatesInstall50MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 50,000 offered items against a local database of 50,000, reading it included.
void BM_UpdatesCompare50000Items(benchmark::State &state)
{
    prepareData();
    const FilesVersionDataPtr offered = compareRecords(50000, QStringLiteral("Compare50"), 500);
    Gaps longest;
    for (auto _ : state) {
        Updates::FilesComparison comparison(offered);
        longest.take(runSliced([&comparison] { return comparison.step(); }));
        if (comparison.itemsDone() != 50000)
            state.SkipWithError("the comparison missed items");
    }
    longest.report(state);
}
BENCHMARK(BM_UpdatesCompare50000Items)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The site of a benchmark, served by vl_updatesite in a process of its own
// (so that serving costs this process nothing); its address, empty when it
// did not start.
QString startSite(QProcess &server, const QString &root)
{
    // Kept off the cores the benchmark is pinned to (the scheduler would
    // otherwise wake it there, beside the reader): it stands for another machine.
    cpu_set_t ours;
    cpu_set_t others;
    CPU_ZERO(&others);
    if (sched_getaffinity(0, sizeof ours, &ours) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (!CPU_ISSET(cpu, &ours))
                CPU_SET(cpu, &others);
    if (CPU_COUNT(&others) > 0)
        server.setChildProcessModifier([others] { sched_setaffinity(0, sizeof others, &others); });
    server.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../src/updates/tools/vl_updatesite"),
                 {QStringLiteral("--root"), root});
    if (!server.waitForReadyRead(10000))
        return QString();
    return QString::fromLatin1(server.readLine()).trimmed().section(QLatin1Char('='), 1);
}

void BM_UpdatesDownload50MB(benchmark::State &state)
{
    prepareData();
    QTemporaryDir site;
    const QByteArray body(50 * 1024 * 1024, 'd');
    writeFile(site.path() + QStringLiteral("/apps/veroze/versions/Big.bin"), body);
    const QString sha = Updates::Sha256Hex(body);
    // The site runs in a process of its own, so its memory is not counted.
    QProcess server;
    const QString base = startSite(server, site.path());
    if (base.isEmpty()) {
        state.SkipWithError("vl_updatesite did not start");
        return;
    }
    PeakOverIdle peak;
    double peakOverIdle = 0;
    for (auto _ : state) {
        QFile::remove(UpdateHttpSocket::DownloadFolder() + QStringLiteral("/Big.bin.vldownload"));
        peak.start();
        struct Watch : UpdateHttpSocket {
            bool done = false, ok = false;
            qint64 progress = 0;
            void DownloadComplete(const QString &, int status, const FolderItemPtr &) override { done = true; ok = status < 300; }
            void ReceiveProgress(qint64 received, qint64) override { progress = received; }
            void Error(int) override { done = true; }
        } socket;
        UpdateHttpSocket::Expect expect;
        expect.size = body.size();
        expect.sha256 = sha;
        socket.GetFile(QStringLiteral("Big.bin"), base + QStringLiteral("Big.bin"), 3, expect);
        // Sleeps until an event comes: the overload with a time limit never
        // waits and would spin on the core the transfer runs on.
        while (!socket.done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!socket.ok || socket.progress != body.size())
            state.SkipWithError("the download failed");
        peakOverIdle = std::max(peakOverIdle, peak.megabytes());
    }
    state.counters["PeakOverIdleMB"] = peakOverIdle;
    server.kill();
    server.waitForFinished();
}
BENCHMARK(BM_UpdatesDownload50MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A window that only notes when the files database reached it.
struct DatabaseWindow : Updates::UpdateWindowHooks {
    bool *arrived;
    FilesVersionDataPtr kept;
    explicit DatabaseWindow(bool *arrived_) : arrived(arrived_) {}
    void setTitle(const QString &) override {}
    void setExplanation(const QString &) override {}
    QString explanation() const override { return QString(); }
    void setButtonCaption(const QString &) override {}
    void setButtonVisible(bool) override {}
    void setButtonEnabled(bool) override {}
    void setWheelVisible(bool) override {}
    void setBetaVersion(bool) override {}
    void setForcedUpdate(bool) override {}
    void setDownloadedAppVersionData(const AppVersionDataPtr &) override {}
    void NewVersionDetected_SetupContainer(const FilesVersionDataPtr &database) override
    {
        *arrived = database && database->myFilesList->Count() == 50000;
        kept = database; // as the window keeps it, until it closes
    }
    Updates::UpdatePaneHooks *pane() override { return nullptr; }
    void ShrinkWindow() override {}
    void closeWindow() override {}
};

// A signed site offering 50,000 items: its two databases and their signatures.
QByteArray publishLargeSite(const QString &versions)
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    if (sodium_init() < 0 || crypto_sign_keypair(publicKey, secretKey) != 0)
        return QByteArray();
    const QByteArray secret(reinterpret_cast<const char *>(secretKey), sizeof secretKey);
    auto files = std::make_shared<FilesVersionDataClass>();
    files->myFilesVersion = 1000;
    for (int i = 0; i < 50000; ++i) {
        auto item = std::make_shared<UpdateItemClass>();
        const QString path = QStringLiteral("VellomarData:Main_Data:Offered:F%1:item%2.xml").arg(i / 500).arg(i);
        item->FileName = QStringLiteral("item%1.xml").arg(i);
        item->setPath_From(path);
        item->setPath_Target(path);
        item->FileVersion = 2;
        item->FileSize = 4000 + i;
        item->DataSourceType = QStringLiteral("URL");
        item->SHA256 = Updates::Sha256Hex(QByteArray::number(i));
        item->InstallMessage = QStringLiteral("New rows for item %1.").arg(i);
        files->myFilesList->Append(Variant(item));
    }
    auto app = std::make_shared<AppVersionDataClass>();
    app->myAppVersion = 1140;
    app->myFilesVersion = 1000;
    const QString appPath = versions + QStringLiteral("/AppVersionDatabase.xml");
    const QString filesPath = versions + QStringLiteral("/FilesVersionDatabase.xml");
    QDir().mkpath(versions);
    if (!Updates::WriteAppVersionDataXML(app, FolderItem::fromPath(appPath))
        || !Updates::WriteFilesVersionDataXML(files, FolderItem::fromPath(filesPath))
        || !UpdateSiteServer::SignFile(appPath, secret) || !UpdateSiteServer::SignFile(filesPath, secret))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(publicKey), sizeof publicKey);
}

void BM_UpdatesReceiveDatabase50000Items(benchmark::State &state)
{
    prepareData();
    QTemporaryDir site;
    const QString versions = site.path() + QStringLiteral("/apps/veroze/versions");
    const QByteArray publicKey = publishLargeSite(versions);
    QProcess server;
    const QString base = publicKey.isEmpty() ? QString() : startSite(server, site.path());
    if (base.isEmpty()) {
        state.SkipWithError("the site could not be published or served");
        return;
    }
    Updates::setPublicKey(publicKey);
    qputenv("VELLOMAR_UPDATE_URL", base.toUtf8());
    bool arrived = false;
    Updates::setWindowFactory([&arrived](Updates::Opening) { return std::make_shared<DatabaseWindow>(&arrived); });
    Gaps longest;
    for (auto _ : state) {
        arrived = false;
        Updates::ClearState();
        // The transfers and the reading run from the event loop, as in the
        // program; each turn looks whether the database has arrived.
        Updates::Version_CheckAppVersion_Get(0);
        longest.take(runSliced([&arrived] { return arrived || !Updates::myUpdateSocket(); }));
        if (!arrived)
            state.SkipWithError("the files database did not reach the window");
    }
    Updates::ClearState();
    Updates::setWindowFactory(nullptr);
    qunsetenv("VELLOMAR_UPDATE_URL");
    longest.report(state);
    state.counters["DatabaseMB"] = QFileInfo(versions + QStringLiteral("/FilesVersionDatabase.xml")).size() / 1048576.0;
    server.kill();
    server.waitForFinished();
}
BENCHMARK(BM_UpdatesReceiveDatabase50000Items)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// The files database read in slices when one item holds 40 MB (its install
// message, in short lines): the longest step (MaxStepMs, at most 100) and
// the time of the whole.
void BM_UpdatesReadDatabaseLongItem(benchmark::State &state)
{
    prepareData();
    const QString path = dataFolder() + QStringLiteral("/User_Data/LongItemDatabase.xml");
    auto files = std::make_shared<FilesVersionDataClass>();
    files->myFilesVersion = 3;
    auto item = std::make_shared<UpdateItemClass>();
    item->FileName = QStringLiteral("long.xml");
    item->InstallMessage = QStringLiteral("a short line of an install message, no. 1\n").repeated(40 * 1024 * 1024 / 42);
    files->myFilesList->Append(Variant(item));
    if (!Updates::WriteFilesVersionDataXML(files, FolderItem::fromPath(path)))
        state.SkipWithError("the database was not written");
    double longest = 0;
    for (auto _ : state) {
        Updates::FilesDatabaseRead read(FolderItem::fromPath(path));
        for (bool done = false; !done;) {
            QElapsedTimer clock;
            clock.start();
            done = read.step();
            longest = std::max(longest, clock.nsecsElapsed() / 1e6);
        }
        const FilesVersionDataPtr record = read.record();
        if (!record || record->myFilesList->Count() != 1)
            state.SkipWithError("the database was not read");
    }
    state.counters["MaxStepMs"] = longest;
}
BENCHMARK(BM_UpdatesReadDatabaseLongItem)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UpdatesUnpack2000Entries(benchmark::State &state)
{
    prepareData();
    QTemporaryDir work;
    const QString archive = work.path() + QStringLiteral("/Update.zip");
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        std::vector<QByteArray> blobs;
        blobs.reserve(2000);
        for (int i = 0; i < 2000; ++i) {
            QByteArray blob(25 * 1024, '\0');
            for (int j = 0; j < blob.size(); j += 4)
                blob[j] = char((i * 131 + j * 7) & 0xFF);
            blobs.push_back(blob);
            zip_source_t *source = zip_source_buffer(zip, blobs.back().constData(), zip_uint64_t(blobs.back().size()), 0);
            const zip_int64_t index = zip_file_add(zip, QStringLiteral("Update/Data/F%1/file%2.bin").arg(i / 100).arg(i).toUtf8().constData(), source, 0);
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFREG | 0644) << 16);
        }
        zip_close(zip);
    }
    for (auto _ : state) {
        state.PauseTiming();
        QDir(work.path() + QStringLiteral("/out")).removeRecursively();
        QDir().mkpath(work.path() + QStringLiteral("/out"));
        state.ResumeTiming();
        const Updates::UnzipResult result = Updates::UnpackArchive(archive, work.path() + QStringLiteral("/out"), QStringLiteral("Update"));
        if (result.status != 0)
            state.SkipWithError("unpacking failed");
    }
    state.counters["ArchiveMB"] = QFileInfo(archive).size() / 1048576.0;
}
BENCHMARK(BM_UpdatesUnpack2000Entries)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
