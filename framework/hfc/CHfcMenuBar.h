#pragma once
// A menu bar of the application, loaded from the interface file (the
// resource "<nib>.xml": <Interface><MenuBar Name=...><Menu Title=...>
// <Item Title=... Command="abcd" Key=.../><Separator/>...). Every item
// carries its four-character command id. Installed as the application's
// menu bar, it is shown in the active window.

#include <cstdint>
#include <string>

struct PlatMenuBar;
struct tagHfcXmlElement;

class CHfcMenuBar {
public:
    CHfcMenuBar();
    virtual ~CHfcMenuBar();  // disposes of a bar still held

    CHfcMenuBar(const CHfcMenuBar&) = delete;
    CHfcMenuBar& operator=(const CHfcMenuBar&) = delete;

    // Menu bars come only from the interface file: always false.
    virtual bool Load(int32_t resourceId);
    // False when a bar is already loaded, the interface file is missing or
    // malformed, or it has no menu bar of that name.
    virtual bool LoadFromNib(const char* nibName, const char* menuBarName);
    // Disposes of the bar; true when there was one.
    virtual bool Destroy();
    virtual void OnMacRemoveQuitMenu() {}

    // Installs the bar as the application's menu bar; false when none is
    // loaded.
    bool SetMenuBar();
    // Empties the application's menu bar.
    static void ClearMenuBar();

    // The platform menu bar (null until loaded).
    PlatMenuBar* GetMenuHandle() const { return m_hMenuBar; }
    // A widget showing this bar for one window (null when not loaded).
    void* CreateWindowWidget();
    // True when widget is one this bar made and is still alive.
    bool IsWindowWidget(void* widget) const;

    // Act on the item carrying the command anywhere in a bar (its submenus
    // included); false without a bar or when no item carries the command.
    static bool EnableCommand(PlatMenuBar* bar, uint32_t command, bool enable);
    static bool CheckCommand(PlatMenuBar* bar, uint32_t command, bool checked);
    static bool SetCommandText(PlatMenuBar* bar, uint32_t command, const std::string& text);

    // Parses an interface document (for tests and tools).
    bool LoadFromText(const std::string& document, const char* menuBarName);
    // The same from a document already read (HfcXml.h).
    bool LoadFromDocument(const tagHfcXmlElement& root, const char* menuBarName);
    // The document's element of the menu bar of that name (null: none).
    static const tagHfcXmlElement* FindInDocument(const tagHfcXmlElement& root, const char* menuBarName);

private:
    PlatMenuBar* m_hMenuBar = nullptr;
};
