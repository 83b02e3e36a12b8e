// frmMain's controls as a screen reader names them: each box by the label in front of it (the
// label is its buddy), the slider and the notes button by what they are, the circuit picture by
// a short description. The status button's description (connected or not) is set where the
// connection changes; tool tips stay the controls' descriptions.
#include "window/frm_main.h"

#include "widgets/circuit_picture.h"
#include "widgets/graphical_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <utility>

void frmMain::nameControlsForScreenReaders()
{
    const std::pair<QLabel *, QLineEdit *> labelled[] = {
        {lblAVDD, txtAVDD},    {lblRSET, txtRSET},       {lblR1, txtR1},       {lblR2, txtR2},
        {lblVmax, txtVoutMax}, {lblVoutMin, txtVOutMin}, {lblIOUT, txtIOUT},   {lblVRSET, txtVRSET},
        {lblVCOM, txtVOUT},    {lblDVR2, txtDVR},        {lblDVR, txtTest[0]},
    };
    for (const auto &[label, box] : labelled)
        label->setBuddy(box);

    txtAVDD->setAccessibleName(QStringLiteral("AVDD"));
    txtRSET->setAccessibleName(QStringLiteral("RSET"));
    txtR1->setAccessibleName(QStringLiteral("R1"));
    txtR2->setAccessibleName(QStringLiteral("R2"));
    txtVoutMax->setAccessibleName(QStringLiteral("Vmax"));
    txtVOutMin->setAccessibleName(QStringLiteral("Vmin"));
    txtIOUT->setAccessibleName(QStringLiteral("IOUT"));
    txtVRSET->setAccessibleName(QStringLiteral("VRSET"));
    txtVOUT->setAccessibleName(QStringLiteral("VCOM"));
    txtDVR->setAccessibleName(QStringLiteral("DCP code"));
    txtTest[0]->setAccessibleName(QStringLiteral("DCP code"));
    txtDVR7Bit->setAccessibleName(QStringLiteral("DCP code, 7-bit"));
    vscTest[0]->setAccessibleName(QStringLiteral("DCP code"));

    btnHelp->setAccessibleName(QStringLiteral("Operational notes"));
    cmdConnect->setAccessibleName(QStringLiteral("Connect"));
    Image1->setAccessibleName(QStringLiteral("Application circuit"));
    Image1->setAccessibleDescription(
        QStringLiteral("AVDD feeds the divider R1 and R2; its middle node drives the POS pin of the VCOM calibrator, "
                       "whose DCP sets the current through RSET; the VCOM amplifier drives VCOM."));
}
