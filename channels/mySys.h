#pragma once

#include <QString>

// The text after the last "/" of url: the whole text when there is none, the
// empty text when url ends with "/".
QString ExtractUrlFileName(const QString& url);

// The name of a channel's icon file in the icon folder, from the icon's URL:
// the text after the last "/" or "\", so that the name stays inside the
// folder on every system. The empty text (no icon) for a name that would
// leave or name the folder itself ("", ".", "..") or that holds a control
// character or a ":" (a drive or a stream name on Windows).
QString iconFileName(const QString& url);
