#pragma once
// The one owner of the program's windows: creates the main window, the player
// window and the PIN dialog in that order, wires them, and takes them down in
// a fixed order.

#include <memory>

class GuideLines;
class GuideSource;
class LogoFetcher;
class TForm1;
class TFpin;
class TFvlc;
class TvKeys;

class QuorvaneApplication {
public:
    QuorvaneApplication();
    ~QuorvaneApplication();
    QuorvaneApplication(const QuorvaneApplication&) = delete;
    QuorvaneApplication& operator=(const QuorvaneApplication&) = delete;

    TForm1& form1() { return *m_form1; }
    TFvlc& fvlc() { return *m_fvlc; }
    TFpin& fpin() { return *m_fpin; }
    TvKeys& tvKeys() { return *m_tvKeys; }

private:
    void wire();
    void wireGuide();

    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TFvlc> m_fvlc;
    std::unique_ptr<TFpin> m_fpin;
    // The programme guide and the logos, beside the list they fill.
    std::unique_ptr<GuideLines> m_guideLines;
    std::unique_ptr<GuideSource> m_guideSource;
    std::unique_ptr<LogoFetcher> m_logos;
    std::unique_ptr<TvKeys> m_tvKeys;
};
