#pragma once

#include <functional>

// The windows the main window opens modal (the page browser, the period dialog, the settings
// dialog) open one at a time. A trigger that arrives while one of them is opening or open is
// ignored: clicks queued behind the first one, or delivered before the window system has put the
// modal window over the main window, would otherwise stack a second window on the first and run
// its operation (a publication) again.
class ModalWindowGate
{
public:
    // True from the start of an operation that opens a modal window until it has returned.
    bool isBusy() const { return m_busy; }

    // Runs the operation unless another one is still running; false when it was ignored.
    bool run(const std::function<void()>& operation)
    {
        if (m_busy)
            return false;
        m_busy = true;
        struct Release
        {
            bool& busy;
            ~Release() { busy = false; }
        } release{m_busy};
        operation();
        return true;
    }

private:
    bool m_busy = false;
};
