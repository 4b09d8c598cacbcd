#pragma once
// The value dialog of a CC-map line: the line's name and a pop-up of the
// assignments (Off, CC# 00 to 95, CC# 102 to 119), opened on the current
// one; a stored assignment outside them is offered last, so that OK
// without a change keeps it.

#include "shell/CModalDialog.h"

struct tagGlobalMapValueBlock;

class CGlobalMapValueDialog : public CModalDialog {
public:
    static constexpr int32_t kItemName = 1024;
    static constexpr int32_t kItemValue = 1023;
    static const char* const sm_pMacNibName;
    static const char* const sm_pDialogName;

    const char* MacGetNibName() override { return sm_pMacNibName; }
    const char* GetDialogName() override { return sm_pDialogName; }
    void OnInitialize(void* userData) override;
    void OnEvent(uint32_t command, int32_t param, void* userData) override;

private:
    tagGlobalMapValueBlock* m_pBlock = nullptr;
};
