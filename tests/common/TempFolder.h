#pragma once
// A fresh folder below the system's temporary folder for one test, removed with everything in it
// when the object goes. Plain C++: every layer's tests use it, the engine's too.

#include <string>

class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // Without a trailing "/".
  const std::string& Path() const { return FPath; }
  // The path of Name inside the folder; Dir / Name says the same.
  std::string File(const std::string& Name) const { return FPath + "/" + Name; }
  std::string operator/(const std::string& Name) const { return File(Name); }
  // Writes Bytes to File(RelativeName), making the folders on the way.
  void Write(const std::string& RelativeName, const std::string& Bytes) const;

 private:
  std::string FPath;
};
