// The player window over the video area: docked, with or without a frame, or
// undocked, and following the video area as it changes size. Each dock,
// frame or undock starts the selected channel again, so that the stream
// draws into the window as it is now.

#include "app/TForm1.h"
#include "player/TFvlc.h"

#include <QAction>
#include <QFrame>

namespace {

BorderStyle borderFor(const QAction* framed)
{
    return framed->isChecked() ? BorderStyle::Sizeable : BorderStyle::None;
}

} // namespace

void TForm1::dockPlayerWindow()
{
    emit dockPlayer(ui.client, dockedPlayerRect(QRectF(ui.PanelTV->geometry())), borderFor(ui.окно));
}

void TForm1::set_окно()
{
    dockPlayerWindow();
    fileName_.clear(); // forces the start below to run in full
    plChange();
}

void TForm1::окноClick()
{
    if (ui.отвязать->isChecked())
        ui.отвязать->setChecked(false);
    ui.окно->setChecked(!ui.окно->isChecked());
    set_окно();
}

void TForm1::отвязатьClick()
{
    ui.отвязать->setChecked(!ui.отвязать->isChecked());
    if (!ui.отвязать->isChecked()) {
        set_окно();
        return;
    }
    emit undockPlayer();
    fileName_.clear();
    plChange();
}

void TForm1::закрепитьClick()
{
    ui.закрепить->setChecked(!ui.закрепить->isChecked());
}

void TForm1::PanelTVResize()
{
    // Resizes before the initialisation (the window being laid out) move nothing.
    if (ui.закрепить->isChecked() && initFlg)
        emit placePlayer(followingPlayerRect(QRectF(ui.PanelTV->geometry())));
}
