#include "app/AltMenu.h"

#include "app/TForm1.h"
#include "common/KeyCodes.h"

#include <QMenu>
#include <QMenuBar>

void ALT_menu(quint16 Key)
{
    if (Key != altKeyCode || !Form1)
        return;
    const TForm1Ui& ui = Form1->ui;
    bool anyVisible = false;
    for (QMenu* top : {ui.файл, ui.скины, ui.окна, ui.плейлист_сенс, ui.language}) {
        QAction* entry = top->menuAction();
        entry->setVisible(!entry->isVisible());
        anyVisible = anyVisible || entry->isVisible();
    }
    // With no visible entry the window has no menu bar at all.
    ui.MainMenu1->setVisible(anyVisible);
}
