/*
 * Puts a refresh header or footer into a scroll view as a subview that also observes its
 * scrolling. During a drag the pull distance switches the control between idle and pulling.
 * Letting go at or past the threshold calls beginRefreshing, which records the start and runs the
 * action. The refreshing state then lasts until endRefreshing, whatever the scrolling does. The
 * label's text follows the state through currentText.
 */
#include "platform/ui/RefreshControl.h"

#include <algorithm>

namespace ui {

namespace {

// One list shared by all controls, created on first use.
std::vector<RefreshControl::Start>& startRecord() {
    static std::vector<RefreshControl::Start> record;
    return record;
}

std::shared_ptr<RefreshControl> controlOf(const View& scrollView, RefreshControl::Kind kind) {
    // Looks at direct subviews only and returns the first control of the wanted kind.
    for (const auto& view : scrollView.subviews())
        if (auto control = std::dynamic_pointer_cast<RefreshControl>(view);
            control && control->kind() == kind)
            return control;
    return nullptr;
}

} // namespace

RefreshControl::RefreshControl(Kind kind, const void* target, Action action)
    : m_kind(kind), m_target(target), m_action(std::move(action)) {
    m_label = std::make_shared<Label>();
    m_label->setFont(Font::system(13));
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setTextColor(Color::rgb(90, 90, 90));
    m_label->setText(currentText());
}

std::shared_ptr<RefreshControl> RefreshControl::install(ScrollView& scrollView, Kind kind, const void* target,
                                                        Action action) {
    auto control = std::make_shared<RefreshControl>(kind, target, std::move(action));
    // Added once the control is shared: a view added from its parent's constructor would not know
    // its parent, so it would count as on screen wherever the control is.
    control->addSubview(control->m_label);
    // Lets the view be pulled even when its content is too short to scroll.
    scrollView.setAlwaysBounceVertical(true);
    control->placeIn(scrollView);
    scrollView.addSubview(control);
    scrollView.addObserver(control);
    return control;
}

std::shared_ptr<RefreshControl> RefreshControl::addHeader(ScrollView& scrollView, const void* target,
                                                          Action action) {
    return install(scrollView, Kind::Header, target, std::move(action));
}

std::shared_ptr<RefreshControl> RefreshControl::addFooter(ScrollView& scrollView, const void* target,
                                                          Action action) {
    return install(scrollView, Kind::Footer, target, std::move(action));
}

std::shared_ptr<RefreshControl> RefreshControl::headerOf(const View& scrollView) {
    return controlOf(scrollView, Kind::Header);
}

std::shared_ptr<RefreshControl> RefreshControl::footerOf(const View& scrollView) {
    return controlOf(scrollView, Kind::Footer);
}

void RefreshControl::setPullText(std::string text) {
    m_pullText = std::move(text);
    // A new text shows at once when it belongs to the current state, and otherwise when that state
    // is entered.
    m_label->setText(currentText());
}

void RefreshControl::setReleaseText(std::string text) {
    m_releaseText = std::move(text);
    m_label->setText(currentText());
}

void RefreshControl::setRefreshingText(std::string text) {
    m_refreshingText = std::move(text);
    m_label->setText(currentText());
}

std::string RefreshControl::currentText() const {
    switch (m_state) {
    case State::Pulling:
        // Pulling means the threshold has been reached, so the text is the one for letting go.
        return m_releaseText;
    case State::Refreshing:
        return m_refreshingText;
    case State::Idle:
        break;
    }
    return m_pullText;
}

void RefreshControl::setState(State state) {
    m_state = state;
    m_label->setText(currentText());
}

void RefreshControl::beginRefreshing() {
    // A second call during a refresh neither records a start nor runs the action again.
    if (m_state == State::Refreshing) return;
    // Keeps the control alive while the action runs, even if the action removes it from its scroll
    // view.
    auto keep = std::static_pointer_cast<RefreshControl>(shared_from_this());
    // The state is set before the action runs; set afterwards, it would overwrite an endRefreshing
    // called inside the action.
    setState(State::Refreshing);
    startRecord().push_back({m_kind, keep});
    // The action may end the refresh at once, or replace the whole list around this control.
    if (m_action) {
        // Running a copy keeps the callable intact should m_action change or go away during the
        // call.
        auto action = m_action;
        action();
    }
}

void RefreshControl::endRefreshing() {
    if (m_state == State::Idle) return;
    setState(State::Idle);
}

const std::vector<RefreshControl::Start>& RefreshControl::record() {
    return startRecord();
}

void RefreshControl::clearRecord() {
    startRecord().clear();
}

double RefreshControl::pullDistance(const ScrollView& scrollView) const {
    const double y = scrollView.contentOffset().y;
    // With a minimum offset of -64, a header pulled to -120 has a distance of 56; scrolling the
    // other way gives 0.
    if (m_kind == Kind::Header) return std::max(0.0, scrollView.minimumOffset().y - y);
    // A footer sits under the content, or under the visible area when the content is shorter.
    const double edge = std::max(scrollView.minimumOffset().y,
                                 scrollView.contentSize().height - scrollView.bounds().height());
    // With content 1000 high in a visible height of 500 the edge is 500, so an offset of 560 gives
    // 60.
    return std::max(0.0, y - edge);
}

void RefreshControl::placeIn(const ScrollView& scrollView) {
    const double width = scrollView.bounds().width();
    // A header ends exactly where the content begins, at y 0. A footer starts at the end of the
    // content or of the visible height, whichever is lower down.
    const double y = m_kind == Kind::Header
                         ? -kHeight
                         : std::max(scrollView.contentSize().height, scrollView.bounds().height());
    setFrame({0, y, width, kHeight});
}

void RefreshControl::layoutSubviews() {
    m_label->setFrame({0, 0, bounds().width(), bounds().height()});
    // Under a parent that is not a scroll view the control keeps its own frame.
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(superview())) placeIn(*scroll);
}

void RefreshControl::observedScrollViewDidScroll(ScrollView& scrollView) {
    // Placed again on every scroll, before any early return, so that a footer follows content that
    // has grown.
    placeIn(scrollView);
    // Only a drag by the user changes the state here; movement after letting go does not.
    if (m_state == State::Refreshing || !scrollView.isDragging()) return;
    setState(pullDistance(scrollView) >= kThreshold ? State::Pulling : State::Idle);
}

void RefreshControl::observedScrollViewWillEndDragging(ScrollView& scrollView) {
    // Another drag during a refresh must not reset the state or start a second one.
    if (m_state == State::Refreshing) return;
    if (pullDistance(scrollView) >= kThreshold)
        beginRefreshing();
    else
        setState(State::Idle);
}

} // namespace ui
