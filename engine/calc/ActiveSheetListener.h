#pragma once

#include "engine/calc/UnoSupport.h"

#include <atomic>
#include <com/sun/star/sheet/XActivationEventListener.hpp>
#include <cppuhelper/implbase1.hxx>

namespace tamblor::engine::calc {

// Told by Calc whenever a document's active sheet changes, by the user or through UNO, so that
// the active sheet need not be asked for at every call, and when the document's view goes away
// because the workbook was closed. Calc calls it from a bridge thread.
class ActiveSheetListener : public cppu::WeakImplHelper1<sheet::XActivationEventListener> {
public:
    // True once, after each change (and at first).
    bool takeChanged() { return m_changed.exchange(false); }

    void SAL_CALL activeSpreadsheetChanged(const sheet::ActivationEvent&) override {
        m_changed = true;
    }
    void SAL_CALL disposing(const lang::EventObject&) override {
        m_closed = true;
        m_changed = true;
    }
    bool closed() const { return m_closed; }

private:
    std::atomic<bool> m_changed{true};
    std::atomic<bool> m_closed{false};
};

} // namespace tamblor::engine::calc
