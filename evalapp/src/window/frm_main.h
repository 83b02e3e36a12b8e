// frmMain: the program's one window. Its controls carry the names of the window's design and
// are public, as on a form; the member functions are defined across files by concern:
//   frm_main_layout.cpp    the controls, their places, captions, tool tips and start states
//   frm_main_window.cpp    start-up, Timer1 (flashing), File > Exit, unload
//   frm_main_board.cpp     the board: connect, mark, choose, lend, watch, the Board menu, firmware
// and, added by the other concerns of the window in files of their own (frm_main_<concern>.cpp),
// the register access, the code entry, the mouse wheel, the calculator, the notes, the keys, the
// remembered settings and the bench view with the connection state in words. Each of them
// connects its own handlers in a connect<Concern>() or create<Concern>() function called from the
// constructor (or from createMenu for the View menu).
#pragma once

#include "window/window_state.h"

#include <QHash>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScreen;
class QScrollBar;
class QTimer;

class QDockWidget;

class BenchView;
class BusRecord;
class CircuitPicture;
class FocusLossFilter;
class DorvaneLogo;
class GraphicalButton;
class LineControl;
namespace bridgehost {
class BoardSession;
class BoardWatch;
}  // namespace bridgehost
namespace vcx5120a {
class Calibrator;
}

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs the start-up sequence (connects to the first bridge board)
    // before the window is first shown.
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The state the window's concerns share (display base, program updates, slider writes, board).
    WindowState state;

    // ---- Colours of the window ----------------------------------------------------------------
    static QColor connectedColour();  // cmdConnect, board connected: RGB(128,255,128)
    static QColor noBoardColour();    // cmdConnect, no board: RGB(255,128,128)
    static QColor flashOnColour();    // cmdWrite, "on" phase of flashing: RGB(255,255,192)

    // ---- Menu -----------------------------------------------------------------------------------
    QMenu *mnuFile = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuBoard = nullptr;  // one entry per connected board; the program's is checked
    QActionGroup *boardChoices = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;

    // ---- Display and mode switches --------------------------------------------------------------
    QGroupBox *fraDisplay = nullptr;
    std::array<QRadioButton *, 2> opDisplayMode{};  // 0 "HEX", 1 "DEC"
    QCheckBox *chkUse7bit = nullptr;

    // ---- Board connection -----------------------------------------------------------------------
    QGroupBox *Frame1 = nullptr;
    GraphicalButton *cmdConnect = nullptr;

    // ---- DCP register / EEPROM panel ------------------------------------------------------------
    QGroupBox *dvrFrame = nullptr;
    std::array<QScrollBar *, 1> vscTest{};  // the DCP slider: 255 at the top, 0 at the bottom
    GraphicalButton *cmdWrite = nullptr;
    GraphicalButton *cmdRead = nullptr;
    QLabel *lblDVR = nullptr;
    std::array<QLineEdit *, 1> txtTest{};  // the 8-bit code box
    QLineEdit *txtDVR7Bit = nullptr;       // the 7-bit code box, over txtTest in 7-bit mode
    QLabel *LabelEnterReminder = nullptr;
    QTimer *Timer1 = nullptr;         // flashing of cmdWrite, 500 ms
    QTimer *presenceTimer = nullptr;  // the watch on the program's board

    // The period of the watch on the board for windows built from now on; 0 builds them without
    // it (the window tests, whose boards are unplugged on purpose, turn it on where they test it).
    static int presenceWatchIntervalMs;

    // ---- DCP calculator panel -------------------------------------------------------------------
    QGroupBox *fraCalculator = nullptr;
    QLabel *lblAVDD = nullptr;
    QLineEdit *txtAVDD = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblRSET = nullptr;
    QLineEdit *txtRSET = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblR1 = nullptr;
    QLineEdit *txtR1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lblR2 = nullptr;
    QLineEdit *txtR2 = nullptr;
    QLabel *Label4 = nullptr;
    GraphicalButton *cmdCalculate = nullptr;
    QLabel *lblIOUT = nullptr;
    QLineEdit *txtIOUT = nullptr;  // output box
    QLabel *Label7 = nullptr;
    QLabel *lblVRSET = nullptr;
    QLineEdit *txtVRSET = nullptr;  // output box
    QLabel *Label6 = nullptr;
    QLabel *lblDVR2 = nullptr;
    QLineEdit *txtDVR = nullptr;  // output box: the code mirrored
    QLabel *lblVmax = nullptr;
    QLineEdit *txtVoutMax = nullptr;
    QLabel *lable5 = nullptr;
    QLabel *lblVCOM = nullptr;     // moves with the pointer
    QLineEdit *txtVOUT = nullptr;  // output box; moves with the pointer
    QLabel *lblVoutMin = nullptr;
    QLineEdit *txtVOutMin = nullptr;
    QLabel *Label5 = nullptr;
    LineControl *Line1 = nullptr;  // top tick (VOUTmax)
    LineControl *Line2 = nullptr;  // bottom tick (VOUTmin)
    LineControl *Line3 = nullptr;  // the scale
    LineControl *Line4 = nullptr;  // the pointer; moved at run time

    // ---- Pictures and help ----------------------------------------------------------------------
    CircuitPicture *Image1 = nullptr;
    DorvaneLogo *imgDorvaneLogo = nullptr;
    GraphicalButton *btnHelp = nullptr;

    // ---- Start-up, connection, flashing, exit (frm_main_window.cpp) ---------------------------
    // Every 8-bit code box centred, text "00".
    void initCodeBoxes();
    // Flashing of cmdWrite: on (Timer1 running, button face until the first tick) and off
    // (Timer1 stopped, button face).
    void startFlashing();
    void stopFlashing();

    // ---- Operations other concerns of the window provide ----------------------------------------
    // Register access: writes the code of the current mode's box to the DAC register; a failed
    // write puts the display back to the last code known to be in the DAC.
    void writeDcpRegister();
    // Register access: reads the DAC register of the program's board (DAC-only mode; no box when
    // the calibrator does not answer) and shows its code in the boxes, the slider and the
    // calculator, writing nothing and leaving the flashing alone. Called whenever the board is
    // (re)established. A failed read, or no board, marks the code as not known.
    void showCodeFromChip();
    // The calibrator over the program's board. Quiet: no library box when it does not acknowledge.
    vcx5120a::Calibrator &calibrator(bool quiet = false);
    // The code known to be in the DAC register; nothing while it is not known.
    std::optional<int> knownDacCode() const { return dacCode; }
    // Code entry: one key step (Enter, arrows, page keys; other keys show the reminder).
    void processDcpKey(int16_t &index, int16_t &keyCode);
    // Mouse wheel: one wheel notification with its signed distance (positive away from the user).
    void MouseWheelRolled(int32_t Rotation);
    // Calculator: the two computations.
    void updateRangeFromResistors();
    void updateResistorsFromRange();
    // The whole-text numeric test used by the code boxes and the calculator.
    bool numberIsNotValid(const QString &num) const;

public slots:
    void cmdConnect_Click();
    void Timer1_Timer();
    void mnuExit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // frm_main_layout.cpp
    void createControls();
    void createMenu();
    void createRegisterPanel(QWidget *client);
    void createCalculatorPanel(QWidget *client);
    // frm_main_accessible_names.cpp
    void nameControlsForScreenReaders();

    // frm_main_window.cpp
    void connectWindowHandlers();
    void Form_Load();
    // Removes the wheel forwarding and destroys the controls while the window is still whole.
    void releaseControls();

    // frm_main_board.cpp
    // Binds the library, installs the program's boxes as the library's and connects; the count of
    // boards, or nothing when the binding failed.
    std::optional<int16_t> openBoardSession();
    // The board was (re)established (start-up, CONNECT, a Board-menu choice, the watch's
    // reconnect): marks it, or shows that there is none, for the count of boards that the connect
    // found, and shows the code the DAC holds.
    void boardEstablished(int16_t boards);
    // CONNECT (colour, tooltip, accessible description), the Board menu and the status bar as the
    // board watch has the board's link.
    void showBoardLink();
    QString awayToolTip() const;
    void listBoards();
    void connectPresenceWatch();
    void watchBoard();
    bool watchingBoard = false;
    QString ownConnectToolTip;  // CONNECT's tooltip while no state of the board's link replaces it

    void chooseBoard(int16_t number);
    // A board of the list the watch found while the program's board was away: connects and takes it.
    void chooseFoundBoard(const QString &name);
    void lendBoards();
    QString firmwareText() const;
    std::unique_ptr<bridgehost::BoardSession> boardSession;
    std::unique_ptr<bridgehost::BoardWatch> boardWatch;

    // frm_main_menus.cpp
    void createBoardAndHelpMenus();
    void showAbout();

    // ---- Register access (frm_main_register.cpp) and code entry (frm_main_code_entry.cpp) -------
private:
    void connectRegisterAccess();
    void cmdWrite_Click();  // store the code in the EEPROM
    void cmdRead_Click();   // read the DAC register, or recall the EEPROM and read it
    void connectCodeEntry();
    // Key and focus events of a code box (index -1: the 7-bit box); true: the box must not see it.
    bool codeBoxEvent(QLineEdit &box, int16_t index, QEvent *event);
    QString acceptedAsTyped(int16_t index, const QString &text);
    void insertAsTyped(QLineEdit &box, const QString &accepted);
    void txtTest_Change(int16_t index);
    void txtTest_KeyDown(int16_t index, int16_t keyCode);
    void txtTest_KeyPress(int16_t index, int16_t &keyAscii);
    void txtTest_LostFocus(int16_t index);
    void txtDVR7Bit_Change();
    void txtDVR7Bit_KeyDown(int16_t keyCode);
    void txtDVR7Bit_KeyPress(int16_t &keyAscii);
    void txtDVR7Bit_LostFocus();
    void vscTest_Change(int16_t index);
    void opDisplayMode_Click(int16_t index);
    void chkUse7bit_Click();
    // What the DAC holds: shows a code without writing it, and marks it as known or not known
    // (a mark on the code boxes and their tooltips).
    void showCode(int code);
    void markCodeKnown(int code);
    void markCodeUnknown();
    void showStoreNotTaken(int stored, int readBack);
    void sayInStatusBar(const QString &text);
    std::optional<int> dacCode;
    bool codeMarkedUnknown = false;
    QString codeBoxToolTip;  // the code boxes' own tooltips, kept while the mark is on
    QString sevenBitToolTip;
    // ---- end of register access and code entry -------------------------------------------------

    // ---- View menu, bench view, connection state in words (frm_main_bench.cpp) -----------------
public:
    QMenu *mnuView = nullptr;
    QAction *mnuBenchView = nullptr;    // checkable: the bench view shown
    QDockWidget *benchDock = nullptr;   // built on first use
    BenchView *benchView = nullptr;     // built on first use
    QLabel *connectionState = nullptr;  // in the status bar
    // The window's traffic from the start (built once the library is bound): the bus log's lines
    // and the registers as the traffic tells them.
    BusRecord *busRecord = nullptr;
    QAction *mnuNotes = nullptr;          // Help, Operational notes (frm_main_keys.cpp)
    QAction *mnuResetSettings = nullptr;  // View, Reset to defaults
    void showBenchView(bool shown);

    // frm_main_settings.cpp: whether windows built from now on read and write the remembered
    // settings (QSettings); the window tests turn it on where they test it.
    static bool rememberSettings;
    // The USB serial number of the board that windows built from now on take as theirs (--serial),
    // over the remembered one; empty: the remembered board, else board 0.
    static QString wantedSerial;
    void saveSettings();
    void resetSettings();

private:
    void createViewMenu();
    // frm_main_keys.cpp: Ctrl+E, Ctrl+R and F9 for the three buttons; Help, Operational notes.
    void createKeysAndNotesEntry();
    void restoreSettings();
    QHash<QString, QString> defaultTexts;  // the calculator's input texts at start
    int seriesChoice = 0;                  // the standard resistors' series, until the view is built
    void followCodeAndDivider();
    // The status bar's words and the title's serial number for the board's link.
    void showConnectionState();
    // The registers pane shows what the window's traffic told of the program's board.
    void showRegistersOfTheBoard();
    // frm_main_screen.cpp: the window (and a floating bench view) moved onto the screen it is on;
    // the docked bench view no taller than the screen leaves, else floating.
    void keepOnScreen();
    QScreen *screenOfWindow() const;
    // frm_main_volts.cpp: the bench view's Set VCOM, the volts typed.
    void setVcomInVolts(const QString &text);
    void askFirmwareLater();
    // The serial number and firmware of the program's board, as the board watch last had them.
    QString boardSerial() const;
    QString boardFirmware() const;
    // ---- end of view menu, bench view and connection state -------------------------------------

    // ---- Calculator panel (frm_main_calculator.cpp) and notes (frm_main_notes.cpp) -------------
public slots:
    void cmdCalculate_Click();
    void btnHelp_Click();

private:
    void connectCalculator();
    void connectNotes();
    // LostFocus of the panel's six input boxes.
    void txtR1_LostFocus();
    void txtR2_LostFocus();
    void txtVoutMax_LostFocus();
    void txtVOutMin_LostFocus();
    void txtRSET_LostFocus();
    void txtAVDD_LostFocus();
    // The question after RSET or AVDD: Yes, range from resistors; No, resistors from range.
    void askWhichSideFollows(const QString &title);
    void acceptComputedTexts();
    FocusLossFilter *calculatorFocus = nullptr;  // the LostFocus of the six input boxes
    // ---- end of calculator panel and notes -----------------------------------------------------
};
