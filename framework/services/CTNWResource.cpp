#include "framework/services/CTNWResource.h"

#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcXml.h"

#include <cstdio>
#include <cstring>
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
    if (static_cast<size_t>(total) > kHfcXmlResourceLimits.uMaxBytes)
        return fail("is larger than " + std::to_string(kHfcXmlResourceLimits.uMaxBytes) + " bytes.");
    std::vector<char> data(static_cast<size_t>(total));
    const int32_t got = total > 0 ? Load(name, type, data.data(), total, nullptr) : 0;
    tagHfcXmlElement root;
    std::string why;
    if (!HfcParseXml(data.data(), static_cast<size_t>(got), kHfcXmlResourceLimits, &root, &why))
        return fail("is damaged (" + why + ").");
    return ToJuce(root).release();
}
