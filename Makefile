# The two set-up commands are `make run` and `make test`; both install what is
# missing first, so they work on a fresh Debian 12 machine.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
XVFB := xvfb-run -a -s '-screen 0 1600x1000x24'
SAMPLE := $(BUILD_DIR)/sample.kavira
# In CI (CI=true, as .ci/run and most CI services set it) a compiler warning
# fails the build.
ifeq ($(CI),true)
CMAKE_FLAGS += -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
endif

.PHONY: all deps configure build run test check-includes package bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@scripts/run-viewer $(BUILD_DIR)

test: build
	@$(XVFB) ctest --test-dir $(BUILD_DIR) --output-on-failure

# The product (no tests) built once more with every source file compiled on
# its own, without unity batches or precompiled headers: a file that uses a
# header it does not include fails here, where in the everyday build a batch
# neighbour or the precompiled header hides it. CI runs it after the tests.
check-includes: deps
	@cmake -S . -B $(BUILD_DIR)-each-file -G Ninja $(CMAKE_FLAGS) -DBUILD_TESTING=OFF \
	  -DKAVIRA_UNITY_BUILD=OFF -DKAVIRA_PRECOMPILE_HEADERS=OFF >/dev/null
	@cmake --build $(BUILD_DIR)-each-file

# build/kavira-viewer_<version>_<arch>.deb; `sudo apt install ./build/kavira-viewer_*.deb`
package: build
	@cmake --build $(BUILD_DIR) --target package

bench: build
	@$(XVFB) bench/run-all $(BUILD_DIR)

# libFuzzer in a separate clang build; FUZZ_SECONDS bounds the run and
# FUZZ_TARGET picks the entry point: load-package, documents or load-tour.
FUZZ_TARGET ?= load-package
fuzz: deps
	@cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVIRA_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all" >/dev/null
	@cmake --build $(BUILD_DIR)-fuzz --target fuzz-$(FUZZ_TARGET)
	@tests/fuzz/run $(BUILD_DIR)-fuzz $(FUZZ_TARGET)

clean:
	rm -rf $(BUILD_DIR)
