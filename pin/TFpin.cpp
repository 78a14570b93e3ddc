#include "pin/TFpin.h"

#include "channels/ClientDataSet.h"
#include "channels/SendHTTP.h"
#include "channels/ServiceEndpoint.h"
#include "common/Dialogs.h"
#include "common/Handlers.h"
#include "common/PanelCounters.h"
#include "common/Status.h"
#include "pin/PinCheck.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

TFpin* Fpin = nullptr;
bool close_ = false;

namespace {

constexpr int editButtonWidth = 28;
constexpr int editButtonHeight = 18;

// A button inside the PIN edit. Its picture is drawn at each paint in the
// edit's text colour, so it follows whatever skin the dialog wears.
class EditButton final : public QToolButton {
public:
    enum class Glyph { Eye, Cross };
    EditButton(QLineEdit* edit, Glyph glyph) : QToolButton(edit), m_edit(edit), m_glyph(glyph) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        const QColor colour = m_edit->palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                      QPalette::Text);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(QRectF(rect()).center() - QPointF(8, 8));
        painter.setPen(QPen(colour, 1.5));
        if (m_glyph == Glyph::Eye) {
            QPainterPath lid;
            lid.moveTo(1, 8);
            lid.quadTo(8, 1, 15, 8);
            lid.quadTo(8, 15, 1, 8);
            painter.drawPath(lid);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        } else {
            painter.drawLine(QPointF(4, 4), QPointF(12, 12));
            painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        }
    }

private:
    QLineEdit* m_edit;
    Glyph m_glyph;
};

QToolButton* makeEditButton(QLineEdit* edit, const char* name, const char* styleLookup, EditButton::Glyph glyph)
{
    auto* button = new EditButton(edit, glyph);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("styleLookup", QString::fromLatin1(styleLookup));
    // Pressing it must not take the focus from the edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRaise(true);
    button->setFixedSize(editButtonWidth, editButtonHeight);
    return button;
}

} // namespace

TFpin::TFpin(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Fpin"));
    setWindowTitle(QStringLiteral("Pin"));
    setFixedSize(219, 164);

    Label1 = new QLabel(QStringLiteral("Требуется PIN code:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 16, 169, 18);
    Label1->setWordWrap(false);

    pincode = new QLineEdit(this);
    pincode->setObjectName(QStringLiteral("pincode"));
    pincode->setGeometry(24, 48, 169, 22);
    pincode->setEchoMode(QLineEdit::Password);
    // The two buttons side by side at the edit's right end, the reveal button first.
    PasswordEditButton1 = makeEditButton(pincode, "PasswordEditButton1", "passwordeditbutton", EditButton::Glyph::Eye);
    ClearEditButton1 = makeEditButton(pincode, "ClearEditButton1", "cleareditbutton", EditButton::Glyph::Cross);
    const int buttonsTop = (pincode->height() - editButtonHeight) / 2;
    ClearEditButton1->move(pincode->width() - 2 - editButtonWidth, buttonsTop);
    PasswordEditButton1->move(ClearEditButton1->x() - editButtonWidth, buttonsTop);
    pincode->setTextMargins(0, 0, pincode->width() - PasswordEditButton1->x(), 0);
    // Unmasked only while the button is held down.
    connect(PasswordEditButton1, &QToolButton::pressed, pincode,
            [this] { pincode->setEchoMode(QLineEdit::Normal); });
    connect(PasswordEditButton1, &QToolButton::released, pincode,
            [this] { pincode->setEchoMode(QLineEdit::Password); });
    connect(ClearEditButton1, &QToolButton::clicked, pincode, &QLineEdit::clear);

    Button1 = new QPushButton(QStringLiteral("ок"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(27, 85, 80, 22);
    Button1->setDefault(true);
    connectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    Button2 = new QPushButton(QStringLiteral("отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(115, 85, 80, 22);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(pincode, Button1);
    setTabOrder(Button1, Button2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(forgetIntervalMs);
    // A coarse timer may tick half a second late; the PIN goes within the ten seconds.
    Timer1->setTimerType(Qt::PreciseTimer);
    connectHandler(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TFpin::~TFpin()
{
    if (Fpin == this)
        Fpin = nullptr;
}

void TFpin::setPlacementReference(QWidget* mainWindow, QWidget* videoPanel)
{
    m_mainWindow = mainWindow;
    m_videoPanel = videoPanel;
}

QString TFpin::heldPin() const
{
    return pincode->text();
}

void TFpin::GetPin()
{
    if (m_cancelling) {
        emit choiceWithdrawn();
        return;
    }
    // The channel asked for is the one chosen now. A reload while the dialog
    // is up (the list asked for again) moves the table's cursor elsewhere.
    const ChannelRecord* record = m_table ? m_table->Current() : nullptr;
    m_askedPin = record ? record->pin : QString();
    m_askedLocation = record ? record->location.toLocal8Bit() : QByteArray();
    // The list stays open while the dialog is up.
    pl_desctop_ = -1;
    pincode->setEchoMode(QLineEdit::Password);
    pincode->setFocus();
    QCoreApplication::processEvents();
    status(QStringLiteral("Канал 18+"), QStringLiteral("Требуется указать PIN код"), 0);
    placeOverVideoPanel();
    Label1->setText(QStringLiteral("Требуется PIN code:"));
    showModal();
}

void TFpin::showModal()
{
    // Over the main window, whose list and player wait meanwhile.
    if (m_mainWindow && m_mainWindow->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(m_mainWindow->windowHandle());
    }
    m_modal = true;
    const auto shown = qScopeGuard([this] { m_modal = false; });
    exec();
}

void TFpin::placeOverVideoPanel()
{
    if (!m_mainWindow || !m_videoPanel)
        return;
    m_placedFrame = frameGeometry().size();
    move(pinDialogTopLeft(m_mainWindow->frameGeometry().topLeft(), QRectF(m_videoPanel->geometry()),
                          QSizeF(m_placedFrame)));
}

bool TFpin::event(QEvent* event)
{
    const bool result = QDialog::event(event);
    // The window manager tells the frame's size only once the window is up;
    // the dialog is placed again with it. A move by the user keeps the size.
    const auto type = event->type();
    if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && m_modal && isVisible() &&
        frameGeometry().size() != m_placedFrame)
        placeOverVideoPanel();
    return result;
}

void TFpin::channelStarted(bool adult)
{
    if (adult) {
        // Each adult channel started counts the time anew.
        Timer1->stop();
        Timer1->start();
    } else if (!Timer1->isActive()) {
        Timer1->start();
    }
}

void TFpin::Button1Click()
{
    // A second press while the service is asked waits its turn in the event
    // queue; the first answer decides.
    if (m_checking)
        return;
    if (pincode->text().isEmpty()) {
        Label1->setText(QStringLiteral("ВВЕДИТЕ PIN code:"));
        pincode->setFocus();
        return;
    }
    m_checking = true;
    const auto checked = qScopeGuard([this] { m_checking = false; });

    Label1->setText(QStringLiteral("Проверяется PIN code.."));
    pincode->hide();
    QCoreApplication::processEvents();
    try {
        SendHTTP(pinRequestBody(pincode->text()), serviceEndpointUrl(),
                 [this](const QString& answer) { return set_playlist_pin(answer); });
    } catch (const TransportError&) {
        // No answer: the typed PIN stays, so that ок asks again.
        Label1->setText(QStringLiteral("Требуется PIN code:"));
        pincode->show();
        pincode->setFocus();
        throw;
    }
    QCoreApplication::processEvents();

    if (!pincode->text().isEmpty()) {
        // Accepted: the channel starts while the dialog is still up.
        if (m_player)
            m_player->PlayerPlay(m_askedLocation, m_askedPin);
        close_ = true;
        close();
        // Already closed some other way meanwhile, the dialog has no close to
        // clear it in.
        close_ = false;
        return;
    }
    Label1->setText(QStringLiteral("Не верный PIN code"));
    pincode->setFocus();
    QCoreApplication::processEvents();
    pincode->show();
    pincode->setFocus();
}

bool TFpin::set_playlist_pin(const QString& answer)
{
    switch (readPinAnswer(answer)) {
    case PinAnswer::Accepted:
        break;
    case PinAnswer::NotAnObject:
        dialogs::ShowMessage(QStringLiteral("Error loading: pincode"));
        // An answer that cannot be read opens nothing.
        pincode->clear();
        break;
    case PinAnswer::Rejected:
        pincode->clear();
        break;
    }
    return true;
}

void TFpin::done(int result)
{
    QDialog::done(result);
    dialogs::reportErrors([this] { FormClose(); });
}

void TFpin::FormClose()
{
    pincode->show();
    pl_desctop_ = 0;
    if (!close_) {
        // Cancelled: the typed PIN goes, and the channel chosen before comes back.
        pincode->clear();
        m_cancelling = true;
        const auto cancelled = qScopeGuard([this] { m_cancelling = false; });
        emit this->cancelled();
    }
    close_ = false;
}

void TFpin::Timer1Timer()
{
    // The channel the player was last given, not the table's cursor: reloading
    // the list leaves the cursor on its last record, whatever plays.
    if (m_player && m_player->playsAdultChannel())
        return;
    pincode->clear();
    Timer1->stop();
}
