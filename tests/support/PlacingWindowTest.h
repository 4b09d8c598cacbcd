// The control window of ControlTestSupport.h for tests that place several
// controls in the page layer: each is given a listener, added, shown and
// drawn, and destroyed when the test ends.
#pragma once
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ctltest {
class PlacingWindowTest : public ControlWindowTest {
protected:
    void TearDown() override
    {
        for (CHfcControl* c : m_apPlaced)
            if (c->IsCreated())
                c->Destroy();
        ControlWindowTest::TearDown();
    }
    // `listener` null: the window's recording listener.
    void Place(CHfcControl& c, CHfcControlListener* listener = nullptr)
    {
        c.SetListener(listener != nullptr ? listener : &m_mListener);
        m_mLayer.AddControl(&c, false);
        c.Show(true);
        c.Update(false, false);
        m_apPlaced.push_back(&c);
    }

    std::vector<CHfcControl*> m_apPlaced;
};
}  // namespace ctltest
