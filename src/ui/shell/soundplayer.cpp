/*
 * Plays each sound through a QMediaPlayer that lives until its end is reported. Status and error
 * signals both lead to one closing step, which reports once and disposes of the player. The
 * installed SoundPlayer keeps no list of running sounds, so replacing it does not stop them.
 */
#include "ui/shell/soundplayer.h"

#include "core/globalmodule.h"
#include "ui/shell/soundbackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QUrl>

namespace {

// Each sound gets a media player of its own, so that sounds of several
// requests play together; the player goes when its sound ends.
class MultimediaSoundPlayer : public SoundPlayer
{
public:
    void play(const QString &path, int volume, Reports reports) override
    {
        // A machine that cannot play stays silent: the file is not at fault,
        // so no default sound is tried in its place.
        const QString unavailable = SoundBackend::Unavailable();
        if (!unavailable.isEmpty()) {
            static bool told = false;
            if (!told) {
                told = true;
                GlobalModule::xERROR_LogOnly(QStringLiteral("Sounds are not played: ") + unavailable + u'.');
            }
            // Reported from the event loop, so play has returned before the caller hears of it.
            QTimer::singleShot(0, [done = std::move(reports.done)] { done(true); });
            return;
        }
        auto *player = new QMediaPlayer;
        // A child of the player, so it is deleted along with it.
        auto *output = new QAudioOutput(player);
        // A volume of 35 becomes 0.35; 150 is held to 100 and gives 1.0.
        output->setVolume(float(qBound(0, volume, 100)) / 100.0f);
        player->setAudioOutput(output);
        // Shared because each connection below holds its own copy of end: once one has emptied it,
        // the others do nothing, even if a bad file raises both InvalidMedia and an error.
        auto finish = std::make_shared<std::function<void(bool)>>(std::move(reports.done));
        const auto end = [player, finish](bool played) {
            if (*finish) {
                auto call = std::move(*finish);
                *finish = nullptr;
                // Not a plain delete: this runs inside a signal of the player itself.
                player->deleteLater();
                call(played);
            }
        };
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [end](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                end(true);
            else if (status == QMediaPlayer::InvalidMedia)
                end(false);
        });
        QObject::connect(player, &QMediaPlayer::durationChanged, player,
                         [length = std::move(reports.length)](qint64 ms) {
                             // A length of 0 means not known yet and is not passed on.
                             if (ms > 0 && length)
                                 length(ms);
                         });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [end](QMediaPlayer::Error, const QString &) { end(false); });
        // Set after the connections, so that a failure raised while the source is set is still
        // heard.
        player->setSource(QUrl::fromLocalFile(path));
        player->play();
    }
};

std::shared_ptr<SoundPlayer> &installed()
{
    static std::shared_ptr<SoundPlayer> player;
    return player;
}

} // namespace

namespace SoundOutput {

SoundPlayer &Player()
{
    if (!installed())
        installed() = std::make_shared<MultimediaSoundPlayer>();
    return *installed();
}

void SetPlayer(std::shared_ptr<SoundPlayer> player)
{
    // Don't keep a reference from Player across this call: the old player goes with its last
    // owner.
    installed() = std::move(player);
}

} // namespace SoundOutput
