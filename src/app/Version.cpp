namespace zolvani {
const char* VersionText() {
  return ZOLVANI_VERSION;
}
}  // namespace zolvani
