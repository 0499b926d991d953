/*
 * Hands a pointer release on to the picker, which records its current colour as a preset; without
 * a picker it does nothing.
 */
#include "console/colorpicker/ColorPickerCommit.h"

#include "console/colorpicker/ColorPicker.h"

void ColorPickerCommit::OnPointerUp(engine::PointerEventData&) {
  if (ColorPicker* p = picker.Get()) p->RememberCurrent();
}
