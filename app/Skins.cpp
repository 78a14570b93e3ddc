/*
 * Turns a click on a skin item into new check marks and a style sheet, and gives that sheet to
 * each listed window still alive. The pure chooseSkin decides, Skins reads and writes the menu
 * items around it, and all three sheets are read from resources on the first skinStyleSheet call.
 */
#include "app/Skins.h"

#include "common/Resources.h"

#include <QAction>
#include <QFile>

SkinChoice chooseSkin(SkinChecks checks, Skin clicked)
{
    // A pointer to the clicked skin's member, so one flip serves all three skins.
    bool SkinChecks::*own = nullptr;
    switch (clicked) {
    case Skin::Dark:
        own = &SkinChecks::dark;
        break;
    case Skin::Hud:
        own = &SkinChecks::hud;
        break;
    case Skin::Metro:
        own = &SkinChecks::metro;
        break;
    case Skin::None:
        // None changes nothing: the marks come back as given.
        return {checks, Skin::None};
    }
    const bool nowChecked = !(checks.*own);
    // A fresh choice starts with every mark false, so the other two clear; for example, dark
    // checked and Hud clicked gives only hud checked and Hud applied.
    SkinChoice choice;
    choice.checks.*own = nowChecked;
    choice.applied = nowChecked ? clicked : Skin::None;
    return choice;
}

namespace {

QString readSheet(const char* resource)
{
    initQuorvaneResources();
    QFile file(QString::fromLatin1(resource));
    // An unreadable resource yields an empty sheet, which looks the same as the plain look.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

const QString& skinStyleSheet(Skin skin)
{
    static const QString none;
    static const QString dark = readSheet(":/styles/dark.qss");
    static const QString hud = readSheet(":/styles/hud.qss");
    static const QString metro = readSheet(":/styles/metro.qss");
    switch (skin) {
    case Skin::Dark:
        return dark;
    case Skin::Hud:
        return hud;
    case Skin::Metro:
        return metro;
    case Skin::None:
        break;
    }
    return none;
}

Skins::Skins(QAction* dark, QAction* hud, QAction* metro) : m_dark(dark), m_hud(hud), m_metro(metro) {}

void Skins::setWindows(const QList<QWidget*>& windows)
{
    m_windows.clear();
    for (QWidget* window : windows)
        m_windows.append(window);
}

SkinChecks Skins::checks() const
{
    return {m_dark->isChecked(), m_hud->isChecked(), m_metro->isChecked()};
}

Skin Skins::current() const
{
    const SkinChecks c = checks();
    // If more than one mark is set, Dark wins over Hud and Hud over Metro.
    return c.dark ? Skin::Dark : c.hud ? Skin::Hud : c.metro ? Skin::Metro : Skin::None;
}

void Skins::choose(Skin clicked)
{
    const SkinChoice choice = chooseSkin(checks(), clicked);
    m_dark->setChecked(choice.checks.dark);
    m_hud->setChecked(choice.checks.hud);
    m_metro->setChecked(choice.checks.metro);
    // One sheet call per window restyles all of its controls; a hidden
    // window (the PIN dialog) shows the skin the next time it opens. An
    // empty sheet also ends the player window's own first look.
    const QString& sheet = skinStyleSheet(choice.applied);
    for (const QPointer<QWidget>& window : m_windows)
        if (window)
            window->setStyleSheet(sheet);
}
