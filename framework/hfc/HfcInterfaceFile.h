#pragma once
// The interface file "<nib>.xml" among the resources: its menu bars are read
// by CHfcMenuBar, its dialogs here. A dialog is described as
//   <Dialog Name="..." Title="..." Width="..." Height="...">
//     <Item Kind="PushButton" Id="500" Command="ok  " X Y Width Height
//           Text="OK" Default="1" Cancel="0" Enabled="1" MaxLength="0"
//           Signature="X883"> <Entry Text="..."/> ... </Item>
//   </Dialog>
// Kind is StaticText, EditText, CheckBox, PopupButton, ProgressBar,
// PushButton or GroupBox; Command is a four-character id or a number; the
// Entry children are a pop-up's items. Signature defaults to the dialog's
// own (the Signature attribute of the Dialog element).

#include <string>

struct PlatDialogSpec;

// The whole interface file; false when it is missing or far too large.
bool HfcReadInterfaceFile(const char* nibName, std::string* text);

// The description of dialog `name`; false when the file or the dialog is
// missing or malformed.
bool HfcLoadDialogSpec(const char* nibName, const char* dialogName, PlatDialogSpec* spec);
bool HfcParseDialogSpec(const std::string& document, const char* dialogName, PlatDialogSpec* spec);
