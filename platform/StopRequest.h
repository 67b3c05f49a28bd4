#pragma once

namespace tamblor::platform {

// A request to stop a long operation, made by the window while the operation yields and read by
// the operation at its next yield. Plain so the operation can be tested without a window.
class StopRequest {
public:
    void request() { m_requested = true; }
    void clear() { m_requested = false; }
    bool requested() const { return m_requested; }

private:
    bool m_requested = false;
};

} // namespace tamblor::platform
