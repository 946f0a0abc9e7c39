#pragma once
// Brings a window back in front of the user, from the tray or at a second
// start: out of the minimised state into the state it had before (maximised
// stays maximised), shown, raised and active.

class QWidget;

void BringWindowToFront(QWidget& window);
