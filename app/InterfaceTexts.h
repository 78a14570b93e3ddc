#pragma once
// Texts of the program's own that follow the interface language: the first
// screen's hint, the tooltips, and what the typed channel number says. Each
// is written in Russian, the interface's own language, and in English, shown
// while "en" is ticked.

#include <QString>

struct InterfaceText {
    const char* russian;
    const char* english;
    QString in(bool english) const { return QString::fromUtf8(english ? this->english : russian); }
};

namespace texts {

inline constexpr InterfaceText firstScreen{
    "Каналы — в списке у правого края окна.\n"
    "Список прячется, когда указатель уходит с него: подведите указатель к правому краю, и он вернётся.\n"
    "Page Down и Page Up — следующий и предыдущий канал, цифры — номер канала.",
    "The channels are in the list at the right edge of the window.\n"
    "The list hides when the pointer leaves it: move the pointer to the right edge to bring it back.\n"
    "Page Down and Page Up: the next and the previous channel; digits: a channel's number."};

inline constexpr InterfaceText soundOn{"Звук включён. Щелчок или M — выключить",
                                       "Sound on. Click or press M to turn it off"};
inline constexpr InterfaceText soundOff{"Звук выключен. Щелчок или M — включить",
                                        "Sound off. Click or press M to turn it on"};
inline constexpr InterfaceText volume{"Громкость: + и − или колёсико над картинкой",
                                      "Volume: + and − or the mouse wheel over the picture"};
// %1 is the number typed.
inline constexpr InterfaceText noSuchChannel{"Нет канала %1", "No channel %1"};

} // namespace texts
