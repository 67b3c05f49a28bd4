#pragma once

#include <QString>
#include <memory>

namespace tamblor::app {

class Form1;

// The running program: the real desktop services wired into the main window.
class Program {
public:
    explicit Program(const QString& programFolder);
    ~Program();

    // Runs the start-up sequence, then shows the window.
    void start();
    Form1& window();

private:
    struct Services;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<Form1> m_window;
};

} // namespace tamblor::app
