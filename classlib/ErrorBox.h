// The default error box: how an exception that leaves a handler of the program
// (a window message, a form's creation or destruction) is shown before the
// program runs on. Every callback that the system calls catches everything and
// hands it here, so no exception ever crosses into the system's code.
#pragma once

#include <exception>
#include <string>

// The caption of every error box from now on: the application's title.
void SetErrorBoxCaption(const std::string& caption);

// Shows the box for the exception being handled: a standard exception's
// message, or a general one for any other exception, with a full stop added by
// the rule of ErrorBoxText, the caption, the error icon and one OK button. Call
// it only inside a catch block. It never throws: when there is no memory left to
// build the text, the message is shown as it is.
void ShowCurrentException() noexcept;

// The same box for an exception that is not thrown: a failure that the program
// reports and then goes on from.
void ShowException(const std::exception& error) noexcept;

