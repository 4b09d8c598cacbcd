#pragma once
// Localised strings: every text the user reads is looked up by key in the
// resource "LocalizableStrings.xml", whose root holds one child element per
// key with the text in its attribute "Text". Also reads other resources
// whole. One instance lives in g_sGlobal.pResource.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <juce_core/juce_core.h>

// The base of the resource singleton; it adds nothing of its own.
template <class T>
class CTNWSingleton {
public:
    virtual ~CTNWSingleton() = default;
};

class CTNWResource : public CTNWSingleton<CTNWResource> {
public:
    // Uses the program's resource folder.
    CTNWResource();
    // Uses the given folder in place of the program's (for tests and tools).
    explicit CTNWResource(const std::string& folder);
    ~CTNWResource() override;

    CTNWResource(const CTNWResource&) = delete;
    CTNWResource& operator=(const CTNWResource&) = delete;

    // The "Text" of the first child of the root whose tag is exactly key;
    // empty when there is no document, no such child or no such attribute.
    // Never the key itself.
    juce::String GetLocalizedString(const juce::String& key) const;

    // Reads the whole resource "<name>.<type>" and parses it as XML (UTF-8,
    // bounded: HfcXml.h); null when it is missing, too large or damaged.
    // The caller owns the result.
    juce::XmlElement* LoadXml(const char* name, const char* type) const;

    // Reads the resource "<name>.<type>": stores its size through fileSize
    // when given (-1 when it does not exist) and, when a buffer is given,
    // reads at most size bytes of it from the start. Returns the number of
    // bytes read.
    int32_t Load(const char* name, const char* type, void* buffer, int32_t size, int32_t* fileSize) const;

    // True when the strings document was loaded; when not, why (naming the
    // file), for a start that cannot go on without its texts.
    bool IsLoaded() const { return m_pRoot != nullptr; }
    const std::string& GetLoadError() const { return m_sLoadError; }

    // The program's resource folder (the framework's resource look-up:
    // $TL2_RESOURCE_DIR, else "resources" beside the executable).
    static std::string GetDefaultResourceFolder();

private:
    std::string ResourcePath(const char* name, const char* type) const;
    juce::XmlElement* LoadXml(const char* name, const char* type, std::string* error) const;

    std::string m_sFolder;
    std::unique_ptr<juce::XmlElement> m_pRoot;
    std::string m_sLoadError;
    // Tag to its first element, so a look-up does not walk the document.
    std::unordered_map<std::string, const juce::XmlElement*> m_mIndex;
};
