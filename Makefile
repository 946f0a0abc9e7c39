# Thin front over CMake: `make run` and `make test` set everything up first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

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

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Store and journal pages on the offscreen platform; start-up and memory under X
# (DISPLAY, or an Xvfb of its own).
bench: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/torvo_bench_store
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/torvo_bench_journals
	@$(BUILD_DIR)/bin/torvo_bench_startup

clean:
	@rm -rf $(BUILD_DIR)
