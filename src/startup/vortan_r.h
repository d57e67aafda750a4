// The preview form Vortan_R: a still picture of the whirl inside the host's preview pane.
#pragma once
#include "platform/forms.h"

namespace vortan {

class Vortan_R : public platform::Form {
 public:
  Vortan_R();
  void Form_Unload(int& cancel) override;
  platform::Image_Control Img_Prev{*this};
};

// The preview steps of Main: embed the form in the host window and show it.
void Show_Preview(Vortan_R& form, double handle_number);

}  // namespace vortan
