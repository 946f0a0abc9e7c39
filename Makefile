# Thin front over CMake: `make run` and `make test` set everything up first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench package fuzz asan clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/torvo

# Tests without a time limit of their own (the include, format and packaging
# checks) get ten minutes.
test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j $(JOBS)

# Store, journal pages, maintenance and transfer on the offscreen platform; start-up and memory under X
# (DISPLAY, or an Xvfb of its own).
bench: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/torvo_bench_store
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/torvo_bench_journals
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/torvo_bench_maintenance
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/torvo_bench_transfer
	@$(BUILD_DIR)/bin/torvo_bench_startup

# build/torvo_<version>_amd64.deb: the version of project() in CMakeLists.txt,
# its patch in two digits.
package: build
	@cd $(BUILD_DIR) && cpack

# Each fuzz target for FUZZ_SECONDS, from its seeds and what earlier runs
# found; a crash input is written to $(BUILD_DIR)/fuzz-artifacts/.
FUZZ_SECONDS ?= 60
fuzz: build
	@set -e; found=0; \
	for f in $(BUILD_DIR)/fuzz/bin/fuzz_*; do \
	  [ -x "$$f" ] || continue; found=1; name=$${f##*/fuzz_}; \
	  mkdir -p $(BUILD_DIR)/fuzz-corpus/$$name $(BUILD_DIR)/fuzz-artifacts; \
	  echo "== fuzz $$name for $(FUZZ_SECONDS) s"; \
	  QT_QPA_PLATFORM=offscreen $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(BUILD_DIR)/fuzz-artifacts/$$name- \
	    $(BUILD_DIR)/fuzz-corpus/$$name tests/fuzz/corpus/$$name; \
	done; \
	[ $$found = 1 ] || echo "No fuzz targets were built: clang++ is missing (make deps installs it)."

# The suite built with ASan and UBSan in its own folder, and run: all of it,
# or only the suites named in ASAN_SUITES (their executables, test_journals …).
ASAN_DIR ?= build-asan
ASAN_SUITES ?=
# Further ASan options, each after a colon.
ASAN_MORE_OPTIONS ?=
empty :=
space := $(empty) $(empty)
asan: deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTORVO_SANITIZE=ON -DTORVO_WITH_FUZZ=OFF; \
	fi
	@cmake --build $(ASAN_DIR) -j $(JOBS) $(if $(ASAN_SUITES),--target $(ASAN_SUITES))
	@cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1$(ASAN_MORE_OPTIONS) \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure --no-tests=error --timeout 2400 -j $(JOBS) \
	    $(if $(ASAN_SUITES),-L '^($(subst $(space),|,$(strip $(ASAN_SUITES))))$$')

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_DIR)
