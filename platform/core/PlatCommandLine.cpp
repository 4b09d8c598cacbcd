// The command line from /proc/self/cmdline, and the files it names.
#include "platform/core/PlatCommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

std::string ReadAll(const char* path)
{
    std::string bytes;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return bytes;
}

std::string WorkingFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return s.size() >= n && ::strncasecmp(s.c_str(), prefix, n) == 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool PlatFileUriToPath(const std::string& uri, std::string* path)
{
    if (!StartsWithNoCase(uri, "file:/") || path == nullptr)
        return false;
    std::string rest = uri.substr(5);  // after "file:"
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && ::strcasecmp(host.c_str(), "localhost") != 0)
            return false;
        if (slash == std::string::npos)
            return false;
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/')
        return false;
    // A raw "?" or "#" begins the query or the fragment; in a name they come
    // encoded.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string decoded;
    for (size_t i = 0; i < rest.size(); ++i) {
        const int hi = (rest[i] == '%' && i + 2 < rest.size()) ? HexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
        if (lo >= 0) {
            decoded.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            decoded.push_back(rest[i]);
        }
    }
    if (decoded.find('\0') != std::string::npos)
        return false;
    *path = decoded;
    return true;
}

std::string PlatPathToFileUri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != 0 && std::strchr("-._~/", c) != nullptr);
        if (plain) {
            uri.push_back(ch);
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

namespace {

// Absolute from the working folder, without "." components or doubled
// slashes; ".." stays, as through a link it is not the folder above.
std::string Normalised(const std::string& path, const std::string& workingFolder)
{
    const bool absolute = !path.empty() && path[0] == '/';
    const std::string whole = absolute || workingFolder.empty() ? path : workingFolder + "/" + path;
    std::string out;
    size_t i = 0;
    while (i <= whole.size()) {
        const size_t end = std::min(whole.find('/', i), whole.size());
        const std::string part = whole.substr(i, end - i);
        if (!part.empty() && part != ".") {
            if (!out.empty() || whole[0] == '/')
                out += '/';
            out += part;
        }
        i = end + 1;
    }
    if (out.empty())
        out = !whole.empty() && whole[0] == '/' ? "/" : ".";
    return out;
}

bool IsFileUri(const std::string& arg)
{
    return StartsWithNoCase(arg, "file:/");
}

// The options of Qt's application object (QGuiApplication, QApplication)
// and of its X11 platform that take the next argument as their value.
// A platform that does not know one leaves it on the command line: its
// value is still no file.
const char* const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "display", "geometry", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "title",         "name",   "session", "style",    "stylesheet",
};

// The name of Qt's option that takes the next argument as its value
// ("-platform" and "--platform" are "platform"); null for any other
// argument.
const char* QtValueOption(const std::string& arg)
{
    const size_t dashes = arg.compare(0, 2, "--") == 0 ? 2 : arg.compare(0, 1, "-") == 0 ? 1 : 0;
    if (dashes == 0)
        return nullptr;
    for (const char* option : kQtValueOptions) {
        if (arg.compare(dashes, std::string::npos, option) == 0)
            return option;
    }
    return nullptr;
}

// The arguments as one grammar reads them, for the files and for Qt's
// options alike: before "--", an argument that begins with "-" is an
// option, and one of Qt's takes the argument after it (unless that is
// "--") as its value, whatever that holds; every other argument but an
// empty one is a file, and after "--" every argument is. file(arg) hears
// each file, value(name, value) each of Qt's options with its value.
template <typename File, typename Value>
void ReadArguments(const std::vector<std::string>& args, File&& file, Value&& value)
{
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty())
            continue;
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && arg[0] == '-') {
            const char* name = QtValueOption(arg);
            if (name != nullptr && i + 1 < args.size() && args[i + 1] != "--")
                value(name, args[++i]);
            continue;
        }
        file(arg);
    }
}

// The arguments that name files, in order.
std::vector<std::string> FileArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    ReadArguments(
        args, [&files](const std::string& arg) { files.push_back(arg); }, [](const char*, const std::string&) {});
    return files;
}

}  // namespace

std::vector<std::string> PlatGetCommandLineArguments()
{
    const std::string bytes = ReadAll("/proc/self/cmdline");
    std::vector<std::string> args;
    // Each argument ends with a NUL; the first is the program's name.
    size_t start = 0;
    bool first = true;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        if (!first)
            args.push_back(bytes.substr(start, end - start));
        first = false;
        start = end + 1;
    }
    return args;
}

std::string PlatGetProgramName()
{
    const std::string bytes = ReadAll("/proc/self/cmdline");
    const std::string first = bytes.substr(0, bytes.find('\0'));
    const size_t slash = first.rfind('/');
    return slash == std::string::npos ? first : first.substr(slash + 1);
}

std::vector<std::string> PlatGetCommandLineFiles()
{
    return PlatCommandLineFiles(PlatGetCommandLineArguments(), WorkingFolder());
}

std::vector<std::string> PlatCommandLineFiles(const std::vector<std::string>& args, const std::string& workingFolder)
{
    std::vector<std::string> files;
    for (const std::string& arg : FileArguments(args)) {
        std::string path = arg;
        if (IsFileUri(arg) && !PlatFileUriToPath(arg, &path))
            continue;
        files.push_back(Normalised(path, workingFolder));
    }
    return files;
}

std::vector<std::string> PlatGetCommandLineHandOverItems()
{
    return PlatCommandLineHandOverItems(PlatGetCommandLineArguments(), WorkingFolder());
}

std::vector<std::string> PlatCommandLineHandOverItems(const std::vector<std::string>& args,
                                                      const std::string& workingFolder)
{
    std::vector<std::string> items;
    for (const std::string& arg : FileArguments(args))
        items.push_back(IsFileUri(arg) ? arg : Normalised(arg, workingFolder));
    return items;
}

std::vector<std::string> PlatHandedOverFiles(const std::vector<std::string>& items)
{
    std::vector<std::string> files;
    for (const std::string& item : items) {
        if (item.empty() || item.find('\0') != std::string::npos)
            continue;
        std::string path = item;
        if (IsFileUri(item)) {
            if (!PlatFileUriToPath(item, &path))
                continue;
        } else if (item[0] != '/') {
            // Relative to what? The sender resolves its own; an option is
            // no file either.
            continue;
        }
        files.push_back(Normalised(path, std::string()));
    }
    return files;
}

std::string PlatCommandLineToolkitValue(const std::vector<std::string>& args, const char* name)
{
    std::string found;
    if (name == nullptr)
        return found;
    ReadArguments(
        PlatCommandLineToolkitArguments(args), [](const std::string&) {},
        [&found, name](const char* option, const std::string& value) {
            if (std::strcmp(option, name) == 0)
                found = value;
        });
    return found;
}

std::vector<std::string> PlatCommandLineToolkitArguments(const std::vector<std::string>& args)
{
    const auto end = std::find(args.begin(), args.end(), std::string("--"));
    return std::vector<std::string>(args.begin(), end);
}

bool PlatCommandLineHasOption(const std::vector<std::string>& args, const std::string& option)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == option)
            return true;
    }
    return false;
}
