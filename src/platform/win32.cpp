#include "files.h"
#include "internal.h"

#include <climits>
#include <cstdlib>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace tessavo::platform {

namespace {

std::wstring wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // An empty result for a name that is not UTF-8.
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                             int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(length > 0 ? length : 0), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()),
                              text.data(), length);
    return text;
}

std::string narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr,
                                             0, nullptr, nullptr);
    std::string text(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), text.data(), length,
                              nullptr, nullptr);
    return text;
}

// The words POSIX uses for the failures people meet, so that a message reads the same on every
// system; the system's own words for the rest.
std::string reason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "Broken pipe";
    case ERROR_FILENAME_EXCED_RANGE:
        return "File name too long";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "Cannot allocate memory";
    default:
        break;
    }
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string words = length ? narrow(std::wstring_view(text, length)) : std::string();
    if (text)
        ::LocalFree(text);
    // One line, without the system's full stop.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                              words.back() == '.'))
        words.pop_back();
    return words.empty() ? "error " + std::to_string(error) : words;
}

// No file system of Windows takes a longer name in one folder (NTFS, FAT and exFAT: 255 UTF-16
// units); said as POSIX says it, rather than as whatever the system makes of it.
bool has_overlong_part(std::wstring_view name)
{
    std::size_t part = 0;
    for (wchar_t c : name) {
        part = c == L'\\' || c == L'/' ? 0 : part + 1;
        if (part > 255)
            return true;
    }
    return false;
}

HANDLE handle_of(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

InputFile::~InputFile()
{
    close();
}

void InputFile::close()
{
    if (handle_ != -1)
        ::CloseHandle(handle_of(handle_));
    handle_ = -1;
}

bool InputFile::open(const std::string &path, std::string &error)
{
    close();
    path_ = path;
    if (!detail::name_is_whole(path, error))
        return false;
    const std::wstring name = wide(path);
    if (!path.empty() && name.empty()) {
        error = "cannot read " + path + ": the name is not UTF-8";
        return false;
    }
    if (has_overlong_part(name)) {
        error = "cannot read " + path + ": File name too long";
        return false;
    }
    // A directory opens only with backup semantics; opened so, it can be told from a file.
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot read " + path + ": " + reason(::GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // A console, a printer port, NUL or a pipe: no file on a disk.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        error = path + " is not a regular file";
        close();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(file, &information)) {
        error = "cannot read " + path + ": " + reason(::GetLastError());
        close();
        return false;
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = path + " is a directory";
        close();
        return false;
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) {
        error = path + " is not a regular file";
        close();
        return false;
    }
    size_ = (std::uint64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return true;
}

std::optional<std::size_t> InputFile::read(char *buffer, std::size_t size, std::string &error)
{
    DWORD got = 0;
    const DWORD asked = DWORD(size < std::size_t(INT_MAX) ? size : std::size_t(INT_MAX));
    if (!::ReadFile(handle_of(handle_), buffer, asked, &got, nullptr)) {
        const DWORD failure = ::GetLastError();
        if (failure == ERROR_HANDLE_EOF)
            return 0;
        error = "cannot read " + path_ + ": " + reason(failure);
        return std::nullopt;
    }
    return std::size_t(got);
}

std::optional<std::string> read_standard_input(std::size_t limit, std::string &error)
{
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string bytes;
    if (in == INVALID_HANDLE_VALUE || in == nullptr)
        return bytes; // no standard input at all reads as empty, as a closed one does
    std::string buffer(std::size_t(64) << 10, '\0');
    while (true) {
        DWORD got = 0;
        if (!::ReadFile(in, buffer.data(), DWORD(buffer.size()), &got, nullptr)) {
            const DWORD failure = ::GetLastError();
            // A pipe whose writer is gone has simply ended.
            if (failure == ERROR_BROKEN_PIPE || failure == ERROR_HANDLE_EOF)
                return bytes;
            error = "cannot read standard input: " + reason(failure);
            return std::nullopt;
        }
        if (got == 0)
            return bytes;
        bytes.append(buffer.data(), std::size_t(got));
        if (bytes.size() > limit) {
            error = "standard input is larger than " + std::to_string(limit >> 20) + " MB";
            return std::nullopt;
        }
    }
}

bool write_all(int stream, std::string_view bytes, std::string &error)
{
    const HANDLE out = reinterpret_cast<HANDLE>(::_get_osfhandle(stream));
    if (out == INVALID_HANDLE_VALUE || out == nullptr) {
        error = "Bad file descriptor";
        return false;
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD asked =
            DWORD(bytes.size() < std::size_t(INT_MAX) ? bytes.size() : std::size_t(INT_MAX));
        if (!::WriteFile(out, bytes.data(), asked, &written, nullptr)) {
            error = reason(::GetLastError());
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

std::vector<std::string> arguments(int, char **)
{
    std::vector<std::string> result;
    int count = 0;
    wchar_t **words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!words)
        return result;
    for (int i = 1; i < count; ++i)
        result.push_back(narrow(words[i]));
    ::LocalFree(words);
    return result;
}

void use_binary_standard_streams()
{
    ::_setmode(standard_output, _O_BINARY);
    ::_setmode(standard_error, _O_BINARY);
    // A console shows the bytes as UTF-8, as the text is; it gets its own code page back when
    // the program ends.
    static UINT console_page = 0;
    DWORD mode = 0;
    const HANDLE out = reinterpret_cast<HANDLE>(::_get_osfhandle(standard_output));
    if (out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode)) {
        console_page = ::GetConsoleOutputCP();
        if (console_page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
            std::atexit([] { ::SetConsoleOutputCP(console_page); });
    }
}

} // namespace tessavo::platform
