#include "app/Application.h"

#include "app/AltMenu.h"
#include "app/TForm1.h"
#include "app/TvKeys.h"
#include "channels/GuideLines.h"
#include "channels/GuideSource.h"
#include "channels/LogoFetcher.h"
#include "channels/TPLListBox.h"
#include "common/Handlers.h"
#include "common/Status.h"
#include "pin/TFpin.h"
#include "player/TFvlc.h"

#include <QAction>
#include <QKeyEvent>
#include <QSlider>

QuorvaneApplication::QuorvaneApplication()
{
    // A run starts from the unit-level state's first values.
    resetMainWindowUnitState();
    fileName_.clear();
    vlcPlayFlg = false;
    close_ = false;

    // Created in this order; only the main window is shown at start.
    m_form1 = std::make_unique<TForm1>();
    Form1 = m_form1.get();
    m_fvlc = std::make_unique<TFvlc>();
    Fvlc = m_fvlc.get();
    m_fpin = std::make_unique<TFpin>();
    Fpin = m_fpin.get();

    wire();
}

void QuorvaneApplication::wire()
{
    TForm1* form = m_form1.get();
    TFvlc* player = m_fvlc.get();

    // main window → status line
    setStatusSink(&form->statusLine());

    // main window → player
    connectHandler(form->ui.TrackBar1, &QSlider::valueChanged, player,
                   [player](int value) { player->TrackBar1Change(value); });
    player->setHostWindow(form);

    // main window → player: docking
    QObject::connect(form, &TForm1::dockPlayer, player, &TFvlc::dock);
    QObject::connect(form, &TForm1::undockPlayer, player, &TFvlc::undock);
    QObject::connect(form, &TForm1::placePlayer, player, &TFvlc::setOuterBounds);

    // player → main window
    QObject::connect(player, &TFvlc::volumeLearned, form->ui.TrackBar1, &QSlider::setValue);

    // both windows → the Alt key
    QObject::connect(form, &TForm1::keyDown, form, &ALT_menu);
    QObject::connect(player, &TFvlc::keyDown, form, &ALT_menu);

    // both windows → the television keys; the speaker → the sound
    m_tvKeys = std::make_unique<TvKeys>(*form, *player);
    TvKeys* keys = m_tvKeys.get();
    QObject::connect(form, &TForm1::keyPressed, keys, &TvKeys::keyPressed);
    QObject::connect(player, &TFvlc::keyPressed, keys, &TvKeys::keyPressed);
    QObject::connect(form, &TForm1::speakerClicked, keys, &TvKeys::toggleSound);

    // PIN dialog → player
    player->setPinGate(m_fpin.get());

    // PIN dialog ↔ main window, player
    TFpin* pin = m_fpin.get();
    pin->setChannelTable(&form->ClientDataSet1);
    pin->setPlayer(player);
    pin->setPlacementReference(form, form->ui.PanelTV);
    QObject::connect(pin, &TFpin::cancelled, form, [form] { form->ui.pl->SetItemIndex(plBack); });
    QObject::connect(pin, &TFpin::choiceWithdrawn, form, [form] { form->ui.pl->SetItemIndex(-1); });

    // skins and language → all three windows
    form->skins().setWindows({form, player, m_fpin.get()});
    form->Lang1.setWindows({form, player, m_fpin.get()});

    wireGuide();
}

void QuorvaneApplication::wireGuide()
{
    TForm1* form = m_form1.get();
    m_logos = std::make_unique<LogoFetcher>(*form->ui.pl);
    m_guideLines = std::make_unique<GuideLines>(*form->ui.pl);

    // language → guide: titles in English while "en" is ticked
    QObject::connect(form->ui.en, &QAction::toggled, m_guideLines.get(),
                     [lines = m_guideLines.get()](bool en) {
                         lines->setLanguage(en ? QStringLiteral("en") : QStringLiteral("ru"));
                     });

    // guide source → list
    const QString url = guideUrl();
    if (url.isEmpty())
        return;
    m_guideSource = std::make_unique<GuideSource>(QUrl::fromUserInput(url));
    QObject::connect(m_guideSource.get(), &GuideSource::guideReady, m_guideLines.get(),
                     &GuideLines::setGuide);
    QObject::connect(m_guideSource.get(), &GuideSource::fetchFailed, m_guideLines.get(),
                     [](const QString& why) { qWarning("programme guide: %s", qPrintable(why)); });
    m_guideSource->start();
}

QuorvaneApplication::~QuorvaneApplication()
{
    // Its text over the picture lives in the windows' native windows.
    m_tvKeys.reset();
    // Stop the stream while the window it draws into still exists.
    m_fvlc->PlayerDone();
    // Undock, so that the main window does not take the player window with it.
    m_fvlc->setParent(nullptr);
    m_fvlc->setPinGate(nullptr);
    setStatusSink(nullptr);
    // The guide's reading thread ends before the list it fills goes.
    m_guideSource.reset();
    m_guideLines.reset();
    m_logos.reset();

    Fpin = nullptr;
    m_fpin.reset();
    Fvlc = nullptr;
    m_fvlc.reset();
    Form1 = nullptr;
    m_form1.reset();
}
