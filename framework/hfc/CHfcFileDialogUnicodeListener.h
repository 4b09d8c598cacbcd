#pragma once
// Hears the results of a file dialog and decides which items it lists.
// Files are named by their paths (UTF-8).

#include <cstdint>

class CHfcFileDialogUnicode;

class CHfcFileDialogUnicodeListener {
public:
    CHfcFileDialogUnicodeListener() = default;
    virtual ~CHfcFileDialogUnicodeListener() = default;

    // result 1 accepted, 0 cancelled.
    virtual void OnHfcFileDialogAction(CHfcFileDialogUnicode* dialog, int32_t result, void* userData)
    {
        (void)dialog, (void)result, (void)userData;
    }
    // Default: destroys and deletes the dialog (when not null).
    virtual void OnHfcFileDialogTerminate(CHfcFileDialogUnicode* dialog, void* userData);
    virtual void OnHfcFileDialogFileTypeChanged(CHfcFileDialogUnicode* dialog, int32_t index, void* userData)
    {
        (void)dialog, (void)index, (void)userData;
    }
    // True shows the item; folders come with folder set.
    virtual bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialogUnicode* dialog, const char* path, bool folder,
                                                  void* userData)
    {
        (void)dialog, (void)path, (void)folder, (void)userData;
        return true;
    }
    // Items given as file specifications do not occur here; kept for
    // listeners written against both forms.
    virtual bool OnHfcFileDialogBrowseFilterFSSpec(CHfcFileDialogUnicode* dialog, const char* path, bool folder,
                                                   void* userData)
    {
        (void)dialog, (void)path, (void)folder, (void)userData;
        return true;
    }
};
