#include "framework/services/CTNWResource.h"

#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcXml.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A resource is named by a plain file name: no folder part, no way out of
// the resource folder.
bool IsPlainName(const char* s)
{
    if (s == nullptr)
        return false;
    if (std::strcmp(s, ".") == 0 || std::strcmp(s, "..") == 0)
        return false;
    for (const char* p = s; *p != '\0'; ++p) {
        if (*p == '/' || static_cast<unsigned char>(*p) < 0x20)
            return false;
    }
    return true;
}

// The document as JUCE elements, attributes in their order. Deep no
// further than the reader's limit allows.
std::unique_ptr<juce::XmlElement> ToJuce(const tagHfcXmlElement& element)
{
    auto result = std::make_unique<juce::XmlElement>(HfcStringFromUtf8(element.sTag));
    for (const auto& attribute : element.aAttributes)
        result->setAttribute(HfcStringFromUtf8(attribute.first), HfcStringFromUtf8(attribute.second));
    for (const tagHfcXmlElement& child : element.aChildren)
        result->addChildElement(ToJuce(child).release());
    return result;
}

// The whole file at path, read to at most limit + 1 bytes (one more says
// it is larger); false with the system's errno when it could not be opened
// or read.
bool ReadWhole(const std::string& path, size_t limit, std::vector<char>* bytes, int* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bytes->clear();
    char chunk[8192];
    while (bytes->size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes->insert(bytes->end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

}  // namespace

std::string CTNWResource::GetDefaultResourceFolder()
{
    return HfcGetResourceFolder();
}

CTNWResource::CTNWResource() : CTNWResource(GetDefaultResourceFolder()) {}

CTNWResource::CTNWResource(const std::string& folder) : m_sFolder(folder)
{
    m_pRoot.reset(LoadXml("LocalizableStrings", "xml", &m_sLoadError));
    if (m_pRoot != nullptr) {
        for (auto* child : m_pRoot->getChildIterator())
            m_mIndex.emplace(child->getTagName().toStdString(), child);  // the first one stays
    }
}

CTNWResource::~CTNWResource() = default;

juce::String CTNWResource::GetLocalizedString(const juce::String& key) const
{
    if (m_pRoot == nullptr)
        return {};
    auto it = m_mIndex.find(key.toStdString());
    if (it == m_mIndex.end())
        return {};
    return it->second->getStringAttribute("Text");
}

std::string CTNWResource::ResourcePath(const char* name, const char* type) const
{
    if (!IsPlainName(name) || name[0] == '\0')
        return {};
    std::string file = name;
    if (type != nullptr && type[0] != '\0') {
        if (!IsPlainName(type))
            return {};
        file += ".";
        file += type;
    }
    return m_sFolder + "/" + file;
}

int32_t CTNWResource::Load(const char* name, const char* type, void* buffer, int32_t size, int32_t* fileSize) const
{
    if (fileSize != nullptr)
        *fileSize = -1;
    std::string path = ResourcePath(name, type);
    if (path.empty())
        return 0;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    if (fileSize != nullptr)
        *fileSize = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
    if (buffer == nullptr || size <= 0)
        return 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return 0;
    size_t n = std::fread(buffer, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    return static_cast<int32_t>(n);
}

juce::XmlElement* CTNWResource::LoadXml(const char* name, const char* type) const
{
    return LoadXml(name, type, nullptr);
}

juce::XmlElement* CTNWResource::LoadXml(const char* name, const char* type, std::string* error) const
{
    const std::string file = std::string(name != nullptr ? name : "") + "." + (type != nullptr ? type : "");
    const auto fail = [&](const std::string& why) -> juce::XmlElement* {
        if (error != nullptr)
            *error = "The resource \"" + file + "\" " + why;
        return nullptr;
    };
    int32_t total = -1;
    Load(name, type, nullptr, 0, &total);
    if (total < 0)
        return fail("is missing (in " + m_sFolder + ").");
    const size_t limit = kHfcXmlResourceLimits.uMaxBytes;
    const std::string tooLarge = "is larger than " + std::to_string(limit) + " bytes.";
    if (static_cast<size_t>(total) > limit)
        return fail(tooLarge);
    // Only what was read whole can be damaged: a file that could not be
    // opened or read says what the system said (too many files open, an
    // input/output error).
    std::vector<char> data;
    int said = 0;
    if (!ReadWhole(ResourcePath(name, type), limit, &data, &said))
        return fail("can not be read (in " + m_sFolder + "): " + std::strerror(said) + ".");
    if (data.size() > limit)
        return fail(tooLarge);
    tagHfcXmlElement root;
    std::string why;
    if (!HfcParseXml(data.data(), data.size(), kHfcXmlResourceLimits, &root, &why))
        return fail("is damaged (" + why + ").");
    return ToJuce(root).release();
}
