#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;

// What tests and the shell use to look at and touch the screens as a person would.
// Visible means: the view and all its ancestors are not hidden and not fully transparent (alpha of at
// least 0.01), and the view is at least partly on screen after the clipping of every scroll view and
// clipping view it lies in. Reading order is top to bottom, then left to right, in window coordinates.
namespace query {

bool isVisibleOnScreen(const View& view);
// The part of the view that is on screen, in window coordinates (empty when none).
Rect visibleRect(const View& view);

// Every visible view below root (root included), in reading order.
std::vector<ViewPtr> visibleViews(const ViewPtr& root);
// The first visible view whose text, trimmed of surrounding blanks, is exactly the text.
ViewPtr findByText(const ViewPtr& root, const std::string& text);
// The same among views that take taps (controls, cells, tab items, fields).
ViewPtr findTappableByText(const ViewPtr& root, const std::string& text);
// Visible views whose text contains the fragment.
std::vector<ViewPtr> findAllContaining(const ViewPtr& root, const std::string& fragment);
// The first visible view with the tag.
ViewPtr findByTag(const ViewPtr& root, int tag);
// Visible texts in reading order (empty texts left out).
std::vector<std::string> visibleTexts(const ViewPtr& root);

// A tap on a view: the view, or its nearest ancestor that takes taps, gets it. False when nothing
// took it.
bool tap(const ViewPtr& view);
// A tap at a point of the window through hit testing. A point on no control is a touch of the screen
// under it (its touchesBegan and touchesEnded), and answers false.
bool tapAt(const std::shared_ptr<Window>& window, Point point);
// A drag between two points of the window, on the scroll view under the first point; leftwards across
// a deletable row of a list, a swipe that reveals the row's delete button.
bool dragAt(const std::shared_ptr<Window>& window, Point from, Point to);

} // namespace query
} // namespace ui
