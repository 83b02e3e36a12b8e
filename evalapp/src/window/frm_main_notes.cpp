// frmMain's operational notes: the "?" button shows the program's operating notes in a box.
#include "window/frm_main.h"

#include "widgets/graphical_button.h"
#include "platform/message_boxes.h"

#include <QStringList>

void frmMain::connectNotes()
{
    connect(btnHelp, &QPushButton::clicked, this, &frmMain::btnHelp_Click);
}

// The notes, one line each, joined by CR LF with no break after the last line; a box with the
// program's title, one OK button and no icon. Touches nothing else.
void frmMain::btnHelp_Click()
{
    const QStringList lines{
        QStringLiteral("Evaluation Software Notes:"),
        QString(),
        QStringLiteral("1) Hover mouse pointer over each field on the form for explanations"),
        QStringLiteral("2) Device EEPROM value is loaded to DAC register at power-ON"),
        QStringLiteral("3) For device EEPROM programming operation, AVDD+VGH > 20V"),
        QStringLiteral("4) The Calculator Tool shows expected output voltage at the POS pin,"),
        QStringLiteral("   actual \"VOUT\" can differ slightly due to VCOM amplifier offset"),
        QStringLiteral("5) When using the mouse wheel, Page Up, Page Down, or Up/Down arrow keys to change the"),
        QStringLiteral("   DCP slider value (and focus is not kept in the text entry box), when returing to adjusting"),
        QStringLiteral("   the slider manually (dragging, clicking) focus may be lost and the value will not be sent "
                       "automatically"),
        QStringLiteral("   Click on the entry box to apply focus and press Enter to send the new data"),
        QStringLiteral("6) When switching between 7-bit and 8-bit modes, the calculator tool will automatically"),
        QStringLiteral("   recalculate the voltage range based on the resistor and voltage settings in the GUI"),
    };
    showMessage(lines.join(QStringLiteral("\r\n")));
}
