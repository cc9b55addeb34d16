/*
 * Stores the host's callbacks and copies wide texts into ANSI global blocks for them. Each service
 * returns at once while its callback is null.
 */
#include "plugin/host_texts.h"

namespace zel {

SetVariableProcType SetVariableProc = nullptr;
InterfaceAccessProcType InterfaceAccessProc = nullptr;
ScriptProcessorProcType ScriptProcessorProc = nullptr;

UniqueHostText ToHostText(std::wstring_view text) {
  const int length = static_cast<int>(text.size());
  const int byteCount =
      length == 0 ? 0 : WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  // GPTR zero-fills the block, so the two spare bytes end the text with NULs; an empty text gives
  // a two-byte empty string.
  UniqueHostText block(static_cast<char*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(byteCount) + 2)));
  if (block && byteCount > 0)
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, block.get(), byteCount, nullptr, nullptr);
  return block;
}

void SetHostVariable(std::wstring_view name, std::wstring_view value) {
  if (SetVariableProc == nullptr) return;
  UniqueHostText nameBlock = ToHostText(name);
  UniqueHostText valueBlock = ToHostText(value);
  // Both blocks stay the plug-in's and are freed when their holders go.
  if (nameBlock && valueBlock) SetVariableProc(nameBlock.get(), valueBlock.get());
  nameBlock.reset();  // the name's block is released first
}

void SetLastError(std::wstring_view message) { SetHostVariable(L"[ZelZozarevo.LastError]", message); }

void RunScript(std::wstring_view line) {
  // An empty line is never sent.
  if (ScriptProcessorProc == nullptr || line.empty()) return;
  const UniqueHostText block = ToHostText(line);
  if (block) ScriptProcessorProc(block.get());
}

}  // namespace zel
