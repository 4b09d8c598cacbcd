#pragma once
// The interface file "<nib>.xml" among the resources: its menu bars are read
// by CHfcMenuBar, its dialogs and popup menus here. A dialog is described as
//   <Dialog Name="..." Title="..." Width="..." Height="...">
//     <Item Kind="PushButton" Id="500" Command="ok  " X Y Width Height
//           Text="OK" Default="1" Cancel="0" Enabled="1" MaxLength="0"
//           Signature="X883"> <Entry Text="..."/> ... </Item>
//   </Dialog>
// Kind is StaticText, EditText, CheckBox, PopupButton, ProgressBar,
// PushButton or GroupBox; Command is a four-character id or a number; the
// Entry children are a pop-up's items. Signature defaults to the dialog's
// own (the Signature attribute of the Dialog element).
//
// A popup menu is a Menu element of the root itself (those of a MenuBar
// belong to the bar):
//   <Menu Name="..." Id="128">
//     <Item Title="..." Id="7" Disabled="1" Checked="1"/> <Separator/>
//     <Menu Title="..." Id="129"> ...items of the submenu... </Menu>
//   </Menu>
// Name is what LoadFromNib asks for. Id is the menu's id, 0 to 65535 (0 or
// none: no id), as the upper half of a tracked choice reports it; a menu
// asked for by resource id is the one with that Id in the file "main": the
// resource id and the menu id are one number. An item's Id is its id (a
// number, or four characters made a command id as "ok  "; none: 0). A
// nested Menu is an item that opens a submenu of that Title and Id. Texts
// are the document's UTF-8, made valid (HfcXml.h).

#include <cstdint>
#include <string>
#include <vector>

struct PlatDialogSpec;
struct tagHfcXmlElement;

// 'abcd' from a four-character text (blank-padded when shorter): the
// command ids of menu items and dialog items, and dialog signatures.
uint32_t HfcMakeCommandId(const char* text);

// The whole interface file; false when it is missing or far too large,
// with the reason (naming the file) in *error when given.
bool HfcReadInterfaceFile(const char* nibName, std::string* text, std::string* error = nullptr);
// The interface file read and parsed (HfcXml.h); false when it cannot be
// read or is damaged, with the reason in *error when given.
bool HfcReadInterfaceDocument(const char* nibName, tagHfcXmlElement* root, std::string* error);

// The description of dialog `name`; false when the file or the dialog is
// missing or malformed.
bool HfcLoadDialogSpec(const char* nibName, const char* dialogName, PlatDialogSpec* spec);
bool HfcParseDialogSpec(const std::string& document, const char* dialogName, PlatDialogSpec* spec);
// The same from a document already read, for one who asks it for more.
bool HfcDialogSpecFrom(const tagHfcXmlElement& root, const char* dialogName, PlatDialogSpec* spec);

// The interface file a popup menu's resource id refers to.
extern const char kHfcMenuResourceNib[];
// Menus nested deeper than this, in a menu bar or a popup, are a broken
// file, not a menu.
constexpr int kHfcMaxMenuDepth = 8;

struct tagHfcMenuSpec;

struct tagHfcMenuItemSpec {
    std::string sText;  // valid UTF-8
    int32_t iId = 0;
    bool bSeparator = false;
    bool bDisabled = false;
    bool bChecked = false;
    std::vector<tagHfcMenuSpec> aSubMenu;  // the submenu it opens: none or one
};

struct tagHfcMenuSpec {
    std::string sName;
    int32_t iMenuId = 0;
    std::vector<tagHfcMenuItemSpec> aItems;
};

// The popup menu of that name, or of that id (above 0); false when the file
// or the menu is missing or malformed (an Id that is no id, a menu id out
// of range, submenus nested deeper than eight).
bool HfcLoadMenuSpec(const char* nibName, const char* menuName, tagHfcMenuSpec* spec);
bool HfcLoadMenuSpecById(const char* nibName, int32_t menuId, tagHfcMenuSpec* spec);
// menuName null: the menu whose Id is menuId.
bool HfcParseMenuSpec(const std::string& document, const char* menuName, int32_t menuId, tagHfcMenuSpec* spec);
bool HfcMenuSpecFrom(const tagHfcXmlElement& root, const char* menuName, int32_t menuId, tagHfcMenuSpec* spec);
