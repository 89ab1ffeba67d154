#pragma once

#include <string>
#include <string_view>

namespace tessavo::cli {

// Where the command line writes its output or its error line. A failed write (a full disk, a
// closed pipe) is reported, never ignored: the command stops and says so.
class Output
{
public:
    virtual ~Output() = default;
    // False when the text could not be written (now or, once buffered, later).
    virtual bool write(std::string_view text) = 0;
    // Writes what is buffered. False when that failed.
    virtual bool flush() { return true; }
    // Why the last write or flush failed, in words ("No space left on device").
    virtual std::string error() const { return {}; }
};

// Collects everything in a string.
class StringOutput : public Output
{
public:
    bool write(std::string_view text) override
    {
        text_.append(text);
        return true;
    }
    std::string &text() { return text_; }

private:
    std::string text_;
};

// Writes to a standard stream (platform::standard_output, standard_error) through a buffer of
// its own, as bytes; the stream stays open.
class DescriptorOutput : public Output
{
public:
    explicit DescriptorOutput(int descriptor, std::size_t buffer_bytes = 64 << 10);
    ~DescriptorOutput() override;
    bool write(std::string_view text) override;
    bool flush() override;
    std::string error() const override;

private:
    bool write_all(std::string_view text);

    int descriptor_;
    std::size_t buffer_bytes_;
    std::string buffer_;
    std::string error_; // empty while every write went through
};

} // namespace tessavo::cli
