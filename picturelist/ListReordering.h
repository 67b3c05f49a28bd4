#pragma once

namespace tamblor::platform {
class MessageBoxService;
}

namespace tamblor::picturelist {

class PictureListView;
class WindowPointer;

// "Move Up": the selected entry changes places with the one above it.
void moveUp(PictureListView& view, const WindowPointer& pointer,
            platform::MessageBoxService& boxes);
// "Move Down": the selected entry changes places with the one below it.
void moveDown(PictureListView& view, const WindowPointer& pointer,
              platform::MessageBoxService& boxes);
// "Clear List": every entry goes, unless busy.
void clearList(PictureListView& view, const WindowPointer& pointer,
               platform::MessageBoxService& boxes);

} // namespace tamblor::picturelist
