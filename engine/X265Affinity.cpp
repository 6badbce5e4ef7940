// x265 binds each of its threads to whole NUMA nodes through libnuma's numa_run_on_node_mask,
// which sets the thread's affinity to every processor of the node: an HEVC task would escape
// `taskset` and the share of the processors the converter gave it. This definition takes the
// place of libnuma's for the whole program (the executables export it, see CMakeLists.txt), so
// x265's threads keep the affinity they inherit from the task's thread. Memory placement
// (numa_set_interleave_mask and the rest) is left to libnuma.

struct bitmask;

extern "C" __attribute__((visibility("default"))) int numa_run_on_node_mask(struct bitmask*) {
  return 0;  // the affinity stays as it is, which is what x265 asked for within our mask
}
