#pragma once
// The skins Dark, Hud and Metro: style sheets given to the main window, the
// player window and the PIN dialog together. Choosing the skin in force
// again takes the sheets away, which leaves the plain look. The menu's check
// marks are the only record of the skin; nothing is stored.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;

enum class Skin { None, Dark, Hud, Metro };

// The check marks of the skin items.
struct SkinChecks {
    bool dark = false;
    bool hud = false;
    bool metro = false;
    friend bool operator==(const SkinChecks&, const SkinChecks&) = default;
};

struct SkinChoice {
    SkinChecks checks;
    // The skin the windows get; None takes every sheet away.
    Skin applied = Skin::None;
};

// A click on a skin's item: the other two items lose their marks, the
// item's own mark flips, and the windows get that skin if the item is now
// checked, the plain look otherwise.
SkinChoice chooseSkin(SkinChecks checks, Skin clicked);

// The skin's style sheet, read once from the program's resources; empty for None.
const QString& skinStyleSheet(Skin skin);

class Skins {
public:
    // The menu's skin items, which hold the choice.
    Skins(QAction* dark, QAction* hud, QAction* metro);

    // The windows a skin is given to, in the order it is given to them: the
    // main window, the player window, the PIN dialog.
    void setWindows(const QList<QWidget*>& windows);

    void darkClick() { choose(Skin::Dark); }
    void HudClick() { choose(Skin::Hud); }
    void metroClick() { choose(Skin::Metro); }

    // The skin in force, as the check marks tell it.
    Skin current() const;

private:
    void choose(Skin clicked);
    SkinChecks checks() const;

    QAction* m_dark;
    QAction* m_hud;
    QAction* m_metro;
    QList<QPointer<QWidget>> m_windows;
};
