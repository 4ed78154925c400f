#pragma once
// Creates every window of Varno once, in the order they depend on each
// other, while the loading window is up. The caller then runs the event
// loop, which shows the main window.
void varnoFensterErzeugen();
