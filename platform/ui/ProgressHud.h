#pragma once

#include <string>

namespace ui {

// The one progress indicator of the application: showing replaces its status, any dismissal hides it,
// whichever caller showed it.
class ProgressHud {
public:
    static ProgressHud& shared();

    void showWithStatus(const std::string& status);
    void dismiss();

    bool isVisible() const { return m_visible; }
    const std::string& status() const { return m_status; }
    int showCount() const { return m_showCount; }
    int dismissCount() const { return m_dismissCount; }
    void reset();

private:
    bool m_visible = false;
    std::string m_status;
    int m_showCount = 0;
    int m_dismissCount = 0;
};

} // namespace ui
