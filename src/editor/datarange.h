#pragma once
// A half-open span of characters [offset, offset + length). Every write of
// length calls lengthChanged(), which a subclass may override (a text line
// marks itself dirty there).
class DataRange
{
public:
    DataRange() { setLength(0); }
    DataRange(int offset, int length) : offset(offset) { setLength(length); }
    virtual ~DataRange() = default;
    DataRange(const DataRange &) = default;
    DataRange &operator=(const DataRange &) = default;

    int length() const { return mLength; }
    void setLength(int value)
    {
        mLength = value;
        lengthChanged();
    }
    int EndOffset() const { return offset + mLength; }
    bool inRange(int position) const { return offset <= position && position < offset + mLength; }

    int offset = 0;

protected:
    virtual void lengthChanged() {}

private:
    int mLength = 0;
};
