// The invisible drop target.
#include "controls/CHfcCtrlDragReceiver.h"

namespace {
// The constructor and Destroy both copy this record, so the receiver getters give 0 before Create
// and after Destroy.
const tagHfcCtrlDragReceiverParam kEmpty = {0, 0, 0, 0, 0, 0, 0};

// Runs before the listener is asked, so a listener that leaves the effect alone accepts the
// default and one that writes it has the last word.
void OfferDefaultEffect(int* effect)
{
    if (effect != nullptr)
        *effect = CHfcCtrlDragReceiver::kDefaultEffect;
}
}  // namespace

CHfcCtrlDragReceiver::CHfcCtrlDragReceiver() : m_sParam(kEmpty) {}

CHfcCtrlDragReceiver::~CHfcCtrlDragReceiver()
{
    if (m_bCreated)
        CHfcCtrlDragReceiver::Destroy();
}

bool CHfcCtrlDragReceiver::Create(const tagHfcCtrlDragReceiverParam* param, int id, int data)
{
    // The refusal comes before m_sParam is written, so a failed call leaves the earlier record as
    // it was.
    if (param == nullptr || param->iWidth <= 0 || param->iHeight <= 0)
        return false;
    m_sParam = *param;
    CreateBase(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, id, data);
    return true;
}

void CHfcCtrlDragReceiver::Destroy()
{
    m_sParam = kEmpty;
    CHfcControl::Destroy();
}

bool CHfcCtrlDragReceiver::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    return OfferLButtonDown(x, y, modifiers);
}

bool CHfcCtrlDragReceiver::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    return OfferLButtonUp(x, y, modifiers);
}

bool CHfcCtrlDragReceiver::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    // The listener's answer is dropped and the move counts as handled, while the button handlers
    // pass the answer back.
    OfferMouseMove(x, y, modifiers);
    return true;
}

bool CHfcCtrlDragReceiver::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod,
                                                        int* effect)
{
    OfferDefaultEffect(effect);
    return OfferDragEnter(f, x, y, mod, effect);
}

bool CHfcCtrlDragReceiver::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    // The default is written again on each move, so an effect left in the variable by an earlier
    // answer does not carry over.
    OfferDefaultEffect(effect);
    return OfferDragIn(f, x, y, mod, effect);
}

bool CHfcCtrlDragReceiver::OnHfcDragTrackingLeaveWindow(CHfcDrag*)
{
    return OfferDragLeave();
}

bool CHfcCtrlDragReceiver::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    OfferDefaultEffect(effect);
    return OfferDragReceive(f, x, y, mod, effect);
}
