// The application object: its hidden window (whose text is the title), the forms
// it creates and destroys, the message loop and the default error box.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Handle.h"

class TForm;

class TApplication {
 public:
  void Initialize();

  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  HWND Handle() const { return handle_.get(); }

  // Creates a form; the first one is the main form, whose closing ends the program.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    reference = form.get();
    forms_.push_back(std::move(form));
    reference->DoCreate();
  }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  void SetShowMainForm(bool show) { showMainForm_ = show; }
  // Runs the message loop until a quit request, then destroys the forms in reverse
  // order of creation.
  void Run();
  // Requests the end of the message loop (a posted quit request).
  void Terminate();
  // The user's session ends: every form runs its destruction now, last created first.
  void EndSession();

  // The default error box: the message (with the full-stop rule), the title as
  // caption, the error icon and one OK button. The program runs on afterwards.
  void HandleException(const std::exception& error);

 private:
  std::string title_;
  WindowHandle handle_;
  bool showMainForm_ = true;
  std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;
