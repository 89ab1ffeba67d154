#include "output.h"

#include "platform/files.h"

namespace tessavo::cli {

DescriptorOutput::DescriptorOutput(int descriptor, std::size_t buffer_bytes)
    : descriptor_(descriptor), buffer_bytes_(buffer_bytes)
{
    buffer_.reserve(buffer_bytes_);
}

// What could not be written by now has nowhere to go; the caller flushes to learn of failures.
DescriptorOutput::~DescriptorOutput()
{
    flush();
}

bool DescriptorOutput::write_all(std::string_view text)
{
    return platform::write_all(descriptor_, text, error_);
}

bool DescriptorOutput::write(std::string_view text)
{
    if (!error_.empty())
        return false;
    if (buffer_.size() + text.size() <= buffer_bytes_) {
        buffer_.append(text);
        return true;
    }
    if (!flush())
        return false;
    if (text.size() >= buffer_bytes_)
        return write_all(text);
    buffer_.assign(text);
    return true;
}

bool DescriptorOutput::flush()
{
    if (!error_.empty())
        return false;
    const bool ok = write_all(buffer_);
    buffer_.clear();
    return ok;
}

std::string DescriptorOutput::error() const
{
    return error_;
}

} // namespace tessavo::cli
