// Choosing a channel in the list plays it.

#include "app/TForm1.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "player/TFvlc.h"

void TForm1::plChange()
{
    if (ui.pl->ItemIndex() < 0)
        return;
    plBack = plBack_;
    plBack_ = ui.pl->ItemIndex();

    ClientDataSet1.Locate(ClientDataSet::Field::title, ui.pl->ItemByIndex(ui.pl->ItemIndex())->Text());
    const QString pin = ClientDataSet1.FieldText(ClientDataSet::Field::pin);
    const QByteArray location = ClientDataSet1.FieldText(ClientDataSet::Field::location).toLocal8Bit();
    Fvlc->setChannelName(ClientDataSet1.FieldText(ClientDataSet::Field::title));
    Fvlc->PlayerPlay(location, pin);

    // The PIN dialog may have changed the selection meanwhile.
    if (TPLListBoxItem* selected = ui.pl->ItemByIndex(ui.pl->ItemIndex()))
        setWindowTitle(selected->Text());
}
