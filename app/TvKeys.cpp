/*
 * Turns key presses and wheel turns into TV-style control. keyPressed maps each key event through
 * tvKeyFor to a TvKey, and act carries that out on the channel list, the player or the volume
 * slider. Typed digits gather into a number shown in an overlay; the number is chosen on Enter or
 * when the single-shot wait runs out. Channels are chosen only through chooseRow, which sets the
 * list's selection so the list's own change handler does the playing. The overlay is deleted
 * together with this object.
 */
#include "app/TvKeys.h"

#include "app/InterfaceTexts.h"
#include "app/TForm1.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "player/ChildWindow.h"
#include "player/FullScreen.h"
#include "player/OverlayText.h"
#include "player/TFvlc.h"

#include <QFrame>
#include <QKeyEvent>
#include <QSlider>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

TvKey tvKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // With Ctrl, Alt or Meta held there is no TV key, so shortcuts pass through; Shift alone does
    // not block a key.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TvKey::None;
    // Relies on Qt's digit key codes being contiguous.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return TvKey::Digit;
    switch (key) {
    case Qt::Key_PageDown:
        return TvKey::NextChannel;
    case Qt::Key_PageUp:
        return TvKey::PreviousChannel;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TvKey::Enter;
    case Qt::Key_Backspace:
        return TvKey::ChannelBefore;
    case Qt::Key_F11:
    case Qt::Key_F:
        return TvKey::FullScreen;
    case Qt::Key_Escape:
        return TvKey::LeaveFullScreen;
    case Qt::Key_M:
        return TvKey::Sound;
    // "=" is the "+" key without Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return TvKey::VolumeUp;
    case Qt::Key_Minus:
        return TvKey::VolumeDown;
    default:
        return TvKey::None;
    }
}

// Wraps around count. A current outside the list starts just beyond its edge, so the first step
// forward lands on row 0 and the first step back on the last row. With count 5: current -1 and
// step -1 gives 4, and current 0 and step -1 gives (-1 % 5 + 5) % 5 = 4. The second modulo is
// needed because C++ % keeps the sign of the dividend. An empty list gives -1.
int steppedRow(int current, int step, int count)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        current = step > 0 ? -1 : count;
    return ((current + step) % count + count) % count;
}

// Compares numbers, not text, so a typed "07" matches a channel "7" and spaces around stored
// numbers are ignored. Returns the first match.
int rowOfNumber(const QStringList& numbers, const QString& typed)
{
    bool ok = false;
    const qlonglong wanted = typed.toLongLong(&ok);
    if (!ok)
        return -1;
    for (int row = 0; row < numbers.size(); ++row) {
        bool isNumber = false;
        // isNumber is checked because an unparsable entry yields 0, which would otherwise match a
        // typed 0.
        if (numbers.at(row).trimmed().toLongLong(&isNumber) == wanted && isNumber)
            return row;
    }
    return -1;
}

QString withDigit(const QString& typed, QChar digit)
{
    // Keeps only the last numberDigits characters, so typing past the limit drops the oldest
    // digit.
    return (typed + digit).right(TvKeys::numberDigits);
}

TvKeys::TvKeys(TForm1& form, TFvlc& player) : m_form(form), m_player(player)
{
    m_numberWait.setObjectName(QStringLiteral("numberWait"));
    m_numberWait.setSingleShot(true);
    m_numberWait.setInterval(numberWaitMs);
    connect(&m_numberWait, &QTimer::timeout, this, [this] { chooseTypedNumber(); });
    m_overlayWait.setSingleShot(true);
    connect(&m_overlayWait, &QTimer::timeout, this, [this] { hideOverlay(); });
    // Counts only choices of a real row; going back to the channel before needs at least two.
    connect(form.ui.pl, &TPLListBox::Change, this, [this] {
        if (m_form.ui.pl->ItemIndex() >= 0)
            ++m_choices;
    });
    // The wheel over the picture, and over the video area before there is one.
    player.Panel1->installEventFilter(this);
    form.ui.PanelTV->installEventFilter(this);
}

TvKeys::~TvKeys()
{
    // m_overlay may still be null if no overlay was ever shown, and deleting null does nothing.
    delete m_overlay;
}

OverlayText* TvKeys::overlay() const
{
    return m_overlay;
}

void TvKeys::keyPressed(QKeyEvent* event)
{
    const TvKey what = tvKeyFor(event->key(), event->modifiers());
    // Keys that act declines, such as Enter with nothing typed or Escape outside full screen, are
    // left unaccepted here.
    if (what != TvKey::None && act(what, *event))
        event->accept();
}

bool TvKeys::act(TvKey what, const QKeyEvent& event)
{
    // A held key repeats the steps, not the switches.
    const bool repeat = event.isAutoRepeat();
    TPLListBox& list = *m_form.ui.pl;
    switch (what) {
    case TvKey::None:
        return false;
    case TvKey::Digit:
        // For example, Key_5 minus Key_0 is 5, which becomes the character '5'.
        m_typed = withDigit(m_typed, QChar(u'0' + (event.key() - Qt::Key_0)));
        showTypedNumber();
        return true;
    case TvKey::Enter:
        if (m_typed.isEmpty())
            return false;
        chooseTypedNumber();
        return true;
    case TvKey::NextChannel:
    case TvKey::PreviousChannel:
        // Stepping through channels throws away a half-typed number.
        forgetTypedNumber();
        // With 10 rows and row 9 selected, PageDown wraps to row 0.
        chooseRow(steppedRow(list.ItemIndex(), what == TvKey::NextChannel ? 1 : -1, list.Count()));
        return true;
    case TvKey::ChannelBefore:
        if (!m_typed.isEmpty()) {
            // While a number is typed, Backspace takes back its last digit.
            m_typed.chop(1);
            if (m_typed.isEmpty())
                forgetTypedNumber();
            else
                showTypedNumber();
        } else if (!repeat) {
            backToChannelBefore();
        }
        return true;
    case TvKey::FullScreen:
        if (!repeat)
            m_player.fullscreenClick();
        return true;
    case TvKey::LeaveFullScreen:
        // fullscreenClick is the same toggle that F11 uses, so Escape calls it only while in full
        // screen.
        if (!inFullScreen(m_form))
            return false;
        if (!repeat)
            m_player.fullscreenClick();
        return true;
    case TvKey::Sound:
        if (!repeat)
            toggleSound();
        return true;
    // Volume steps have no repeat check, so a held key keeps stepping.
    case TvKey::VolumeUp:
        stepVolume(1);
        return true;
    case TvKey::VolumeDown:
        stepVolume(-1);
        return true;
    }
    return false;
}

void TvKeys::showTypedNumber()
{
    // A time of 0 leaves the number up until it is chosen or forgotten; the number wait restarts
    // with each digit.
    showOverlay(m_typed, overlayPixelSize(5), 0);
    m_numberWait.start();
}

void TvKeys::chooseTypedNumber()
{
    // Copied because forgetTypedNumber clears m_typed.
    const QString typed = m_typed;
    forgetTypedNumber();
    if (typed.isEmpty())
        return;
    const TPLListBox& list = *m_form.ui.pl;
    QStringList numbers;
    numbers.reserve(list.Count());
    // Collected in list order, so the index returned is the list's row.
    for (int row = 0; row < list.Count(); ++row)
        numbers << list.ItemByIndex(row)->chN();
    const int row = rowOfNumber(numbers, typed);
    if (row < 0) {
        // The not-found message is drawn smaller, at height/10, and lasts 2 s.
        showOverlay(texts::noSuchChannel.in(m_form.englishTexts()).arg(typed), overlayPixelSize(10), 2000);
        return;
    }
    // The number stays a moment while the channel starts.
    showOverlay(typed, overlayPixelSize(5), 1000);
    chooseRow(row);
}

void TvKeys::forgetTypedNumber()
{
    m_numberWait.stop();
    // The overlay is hidden only when a typed number was on it, so a timed message stays up
    // through a channel step.
    if (!m_typed.isEmpty())
        hideOverlay();
    m_typed.clear();
}

void TvKeys::chooseRow(int row)
{
    // Through the selection, as a click chooses: the list's change handler
    // plays the channel, or asks for its PIN first.
    if (row >= 0)
        m_form.ui.pl->SetItemIndex(row);
}

void TvKeys::backToChannelBefore()
{
    const TPLListBox& list = *m_form.ui.pl;
    // At start plBack is 0 without a channel having been chosen there, and a
    // reloaded list may be shorter than the one it was chosen from.
    if (m_choices < 2 || plBack < 0 || plBack >= list.Count())
        return;
    chooseRow(plBack);
}

void TvKeys::toggleSound()
{
    m_player.setMuted(!m_player.muted());
    // Shows the state that results after the toggle.
    m_form.showSoundOff(m_player.muted());
}

void TvKeys::stepVolume(int steps)
{
    QSlider& slider = *m_form.ui.TrackBar1;
    // The slider keeps to its range and hands the value to the player.
    slider.setValue(slider.value() + steps * volumeStep);
}

bool TvKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Other events pass on untouched.
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    // A notch is 120; a fine-grained wheel or touchpad gathers up to one.
    m_wheelRest += static_cast<QWheelEvent*>(event)->angleDelta().y();
    // Three touchpad events of 40 add up to 120, which is one notch with 0 left over. A total of
    // -200 gives -1 notch, since the division truncates toward zero, and leaves -80.
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches != 0)
        stepVolume(notches);
    // The wheel is consumed even when it has not yet added up to a notch.
    event->accept();
    return true;
}

int TvKeys::overlayPixelSize(int parts) const
{
    const int height = m_player.isVisible() ? m_player.height() : m_form.ui.PanelTV->height();
    // A player 600 px tall gives 120 for parts 5 and 60 for parts 10. A height of 1080 with parts
    // 5 is clamped to 160.
    return std::clamp(height / parts, 16, 160);
}

void TvKeys::showOverlay(const QString& text, int pixelSize, int forMs)
{
    // Over the picture; before the first channel, over the video area.
    QWindow* host = nullptr;
    QRect area;
    if (m_player.isVisible() && m_player.windowHandle()) {
        host = m_player.windowHandle();
        area = m_player.rect();
    } else {
        host = m_form.windowHandle();
        // PanelTV's origin is mapped into form coordinates because the host is the form's window.
        area = QRect(m_form.ui.PanelTV->mapTo(&m_form, QPoint(0, 0)), m_form.ui.PanelTV->size());
    }
    // Without a native window there is nothing to show the overlay in.
    if (!host)
        return;
    childWindowIn(host, m_overlay).setPlacement(Qt::AlignTop | Qt::AlignRight);
    m_overlay->setPixelSize(pixelSize);
    m_overlay->setText(text);
    m_overlay->placeIn(area);
    m_overlay->show();
    m_overlay->raise();
    // Stopping an earlier timer keeps it from hiding the new text early.
    if (forMs > 0)
        m_overlayWait.start(forMs);
    else
        m_overlayWait.stop();
}

void TvKeys::hideOverlay()
{
    // Stopped so a pending timeout does not fire later.
    m_overlayWait.stop();
    if (m_overlay)
        m_overlay->hide();
}
