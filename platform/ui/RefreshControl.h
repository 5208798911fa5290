#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// A pull-to-refresh control of a scroll view: a header above the content (pulled down) or a footer
// below it (pulled up). It shows one of three texts: the pull text while idle, the release text
// while a drag has pulled it past its threshold, and the refreshing text from the start of a refresh
// until endRefreshing. A refresh starts when a drag is released past the threshold, or by
// beginRefreshing; it then calls the action once (the target identifies who installed it). Every
// start is kept in a record that tests and the shell read.
class RefreshControl : public View, public ScrollViewObserver {
public:
    enum class Kind { Header, Footer };
    enum class State { Idle, Pulling, Refreshing };
    using Action = std::function<void()>;

    // How far past the content's edge a drag must pull.
    static constexpr double kThreshold = 54;
    static constexpr double kHeight = 54;

    // Installs a control on the scroll view (which then always bounces vertically) and returns it; the
    // scroll view keeps it as a subview.
    static std::shared_ptr<RefreshControl> addHeader(ScrollView& scrollView, const void* target,
                                                     Action action);
    static std::shared_ptr<RefreshControl> addFooter(ScrollView& scrollView, const void* target,
                                                     Action action);
    // The controls installed on a scroll view (none when it has none).
    static std::shared_ptr<RefreshControl> headerOf(const View& scrollView);
    static std::shared_ptr<RefreshControl> footerOf(const View& scrollView);

    RefreshControl(Kind kind, const void* target, Action action);
    std::string className() const override { return "RefreshControl"; }

    Kind kind() const { return m_kind; }
    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    const void* target() const { return m_target; }

    const std::string& pullText() const { return m_pullText; }
    void setPullText(std::string text);
    const std::string& releaseText() const { return m_releaseText; }
    void setReleaseText(std::string text);
    const std::string& refreshingText() const { return m_refreshingText; }
    void setRefreshingText(std::string text);
    // The text shown now.
    std::string currentText() const;

    // Starts refreshing as a release past the threshold does; nothing when already refreshing.
    void beginRefreshing();
    void endRefreshing();

    // Every start of a refresh, oldest first.
    struct Start {
        Kind kind;
        std::weak_ptr<RefreshControl> control;
    };
    static const std::vector<Start>& record();
    static void clearRecord();

    void layoutSubviews() override;
    void observedScrollViewDidScroll(ScrollView&) override;
    void observedScrollViewWillEndDragging(ScrollView&) override;

private:
    static std::shared_ptr<RefreshControl> install(ScrollView& scrollView, Kind kind, const void* target,
                                                   Action action);
    // How far the content is pulled past the control's edge (0 when not pulled).
    double pullDistance(const ScrollView& scrollView) const;
    void setState(State state);
    void placeIn(const ScrollView& scrollView);

    Kind m_kind;
    const void* m_target;
    Action m_action;
    State m_state = State::Idle;
    std::string m_pullText;
    std::string m_releaseText;
    std::string m_refreshingText;
    std::shared_ptr<Label> m_label;
};

} // namespace ui
